// SPDX-License-Identifier: GPL-3.0-or-later
// Every text that the desktop program or the batch tool shows or writes to the user, in French
// and English: message boxes, progress notices, dialog titles and labels, menus. The report's
// own texts are with the report. Texts are written here in UTF-8 and reach the user in
// Windows-1252 through inLanguage.
#pragma once

#include <array>
#include <string>

#include "platform/cp1252.h"

namespace scriptal {

// One text in both languages, UTF-8.
struct Bilingual {
    const char* fr;
    const char* en;
};

// The text in the chosen language, Windows-1252.
inline std::string inLanguage(const Bilingual& text, bool french) {
    return toCp1252(french ? text.fr : text.en);
}

// Menu array size: element i of the bar is menuItems[i]; an empty text ends a menu (the last
// element ends the bar).
inline constexpr int kMenuArraySize = 26;

struct MessageCatalogue {
    // Progress notices.
    Bilingual savingSetupNotice, loadingNotice, savingReportNotice, printingNotice, analysingNotice,
        scanningNotice, scanningAndCleaningNotice, resumedScanningAndCleaningNotice;

    // Message boxes.
    Bilingual fileMissing, overwriteQuestion, memoryFull, windowContentsLost, tooManyFiles,
        alreadyLoaded, allDataLost, wrongFileName, unreadableFile, quitQuestion, setupNotSaved,
        userGuideMissing, viewerMissing, fileNotWritten, reportCopied, analysisImpossible,
        stopScanQuestion, heightNotRecorded, heightsFileUnreadable, pictureNotReplaced;

    // The batch tool's messages on standard error. batchSummary's %1 to %6: pictures, reported,
    // rejected, impossible, unreadable, seconds; batchSummaryWritten's, of a run that writes
    // files, the same with the files written (%3) after the reported.
    // tooLargeForMemory: a picture whose decoding needs %1 MB, more than the %2 MB of the
    // budget; memoryOption: --memory given no number of MB.
    // notRegularTarget: what stands under a report's name in --out-dir is no regular file;
    // targetIsAPicture, targetIsAnotherReport: the file found under a report's name (%1) is the
    // picture %2, or the report %2 the run wrote (the folder folds letter case).
    // oneDocumentOnStandardOutput: --format %1 (pdf, html, svg) of several pictures.
    Bilingual notRegularFile, notRegularTarget, targetIsAPicture, targetIsAnotherReport,
        oneDocumentOnStandardOutput, tooLargeForMemory, memoryOption, standardOutput, batchSummary,
        batchSummaryWritten;
    // At the end of a batch run: how many pictures got 5 cm (%1, more than one).
    Bilingual oneHeightAssumed, heightsAssumed;
    // --save-prepared found a file under the prepared page's name that it did not write.
    Bilingual notAPreparedPage;
    // A writer of --writer or --group-by none of whose pages gave a report.
    Bilingual noPageReported;
    // The first line of a writer's report: its name (%1), pages (%2), pages analysed (%3) and
    // text lines (%4).
    Bilingual writerPages;
    // A --group-by table without its columns, or with a row (%1) that lacks a field.
    Bilingual groupTableColumns, groupTableRow;
    // The batch tool's refusals of a file too large to read (%1: the largest read, MiB), and of
    // the files of a run that cannot be read or made.
    Bilingual heightsFileTooLarge, listTooLarge, listUnreadable, outDirNotMade;
    // A real height out of range: --height's text (%1), or a record's name (%1) and height (%2).
    Bilingual heightOutOfRange, recordOutOfRange;
    // A line of the --from list (its number, %1) that holds a NUL byte.
    Bilingual listNulByte;
    // A folder that cannot be listed, and a path longer than the system takes.
    Bilingual folderUnreadable, nameTooLong;

    // Why a run gave no report, under its message: the test failed with the value found (%1)
    // and the range expected (%2 to %3), then what usually helps.
    Bilingual inkDensityRefusal, lowInkAdvice, highInkAdvice, strokesRefusal, fewStrokesAdvice,
        manyStrokesAdvice, noTextLineFound;

    // Why a picture file is unreadable, under its message: damaged or cut short, with what
    // the image library said (%1) when it said something; a header that claims far more
    // pixels than its file holds; a JPEG of more scans than %1.
    Bilingual damagedPicture, pictureReaderSays, implausiblePicture, tooManyScans;

    // The picture dialog and the report's text-file dialog.
    Bilingual pictureDialogTitle, pcxFilesFilter, bmpFilesFilter, allPicturesFilter,
        reportFileDialogTitle, txtFilesFilter, pdfReportDialogTitle, pdfFilesFilter,
        htmlReportDialogTitle, htmlFilesFilter;

    // The manuscript choice and the options dialog: "Analyse de NAME sur l'écran", "Analysis of
    // NAME on screen" (analysisOf, the name, beforeDestination, a destination).
    Bilingual manuscriptChoiceTitle, confirmButton, cancelButton, analysisOf, beforeDestination,
        onScreen, onPrinter, onDisk, inClipboard, inPdfReport, inHtmlReport, realHeightLabel,
        marginsLabel, directionLabel, cleaningLabel;

    // Document windows: an iconized report window's title before the file name, and the print
    // job's name.
    Bilingual reportWindowShortTitle, printJobName, reportTextTab, reportChartTab, drawingLegend;

    // The memory information box; each label is followed by a number of bytes.
    Bilingual memoryInformationTitle, freeDiskSpaceLabel, freeMemoryLabel, occupiedMemoryLabel;

    // The help window: its title, its tool bar, the find field's placeholder and what it says
    // when the guide does not hold the text.
    Bilingual helpWindowTitle, helpBackButton, helpForwardButton, helpContentsButton,
        helpFindPlaceholder, helpTextNotFound;

    // The same in both languages: the title of the frame, the notices and the language box,
    // and the button that closes the information boxes.
    const char* programName;
    const char* okButton;

    // The language box: each language named in itself.
    const char* englishLabel;
    const char* frenchLabel;

    // The output menu: its heading, then screen, printer, disk and clipboard, separated by "|".
    Bilingual outputMenuEntries;

    // The frame's menu bar, by menu array element.
    std::array<Bilingual, kMenuArraySize> menuItems;

    // The desktop program's command line: `scriptal --help`.
    Bilingual commandLineHelp;

    // The status bar's hint of each item of the menu bar, by menu array element ("" none).
    std::array<Bilingual, kMenuArraySize> menuHints;
    // The File menu's recent files, and the line on the empty desk.
    Bilingual recentFilesMenu, welcomeLine;
    // The menu bar's items of the commands that the menu array leaves to their shortcuts: the
    // three outputs in the report menu, closing the active window in the Windows menu.
    Bilingual printReportItem, saveReportItem, copyReportItem, closeWindowItem;
    // The about box: what the program does, its licence, where its guides are (a folder follows).
    Bilingual aboutPurpose, aboutLicence, aboutGuides;
    // The manuscript choice's line on choosing several manuscripts.
    Bilingual severalManuscripts;
    // The image window's items of a prepared page.
    Bilingual showPictureItem, outlineWindowsItem;
    // The context menus of the picture and chart windows.
    Bilingual zoomInItem, zoomOutItem, actualSizeItem, fitToWindowItem, copySvgItem, copyPngItem,
        saveSvgItem, savePngItem, legendItem;
};

inline constexpr MessageCatalogue kMessages{
    .savingSetupNotice = {"Enregistrement de la configuration...", "Saving setup ..."},
    .loadingNotice = {"Chargement en cours...", "Loading ..."},
    .savingReportNotice = {"Sauvegarde en cours...", "Saving ..."},
    .printingNotice = {"Impression en cours...", "Printing ..."},
    .analysingNotice = {"Analyse en cours...", "Analysing ..."},
    .scanningNotice = {"Digitalisation en cours (abandon=clic)...", "Scanning (cancel=click)..."},
    .scanningAndCleaningNotice = {"Digitalisation et depixelisation (abandon=clic)...",
                                  "Scanning and cleaning (cancel=click)..."},
    // Shown again when the user goes on scanning; accented, unlike the first.
    .resumedScanningAndCleaningNotice = {"Digitalisation et dépixelisation (abandon=clic)...",
                                         "Scanning and cleaning (cancel=click)..."},

    .fileMissing = {"Ce fichier n'existe pas !", "This file doesn't exist !"},
    .overwriteQuestion = {"Le fichier existe. Le remplacer ?", "This file exists. Overwrite ?"},
    .memoryFull = {"Désolé, mémoire pleine.", "No more memory available."},
    .windowContentsLost = {"Les données de la fenêtre vont être perdues.",
                           "The window contents will be lost."},
    .tooManyFiles = {"Désolé, il ne peut y avoir plus de 14 fichiers en mémoire ...",
                     "Sorry, 14 files maximum ..."},
    .alreadyLoaded = {"Fichier déjà chargé.", "Already loaded file !"},
    .allDataLost = {"Toutes les données vont être perdues.", "All the datas will be lost."},
    .wrongFileName = {"Nom de fichier incorrect.", "Wrong filename"},
    .unreadableFile = {"Lecture impossible.", "Unreadable file."},
    .quitQuestion = {"Voulez-vous quitter ce programme ?", "Would you really quit ? "},
    .setupNotSaved = {"Impossible d'enregistrer la configuration.",
                      "The setup could not be saved."},
    // Followed by the path looked at.
    .userGuideMissing = {"Guide de l'utilisateur introuvable. Cherché ici : ",
                         "The user guide was not found. Looked for it here: "},
    .viewerMissing = {"XDG-OPEN introuvable.", "XDG-OPEN matchless."},
    .fileNotWritten = {"Impossible d'écrire le fichier.", "The file could not be written."},
    .reportCopied = {"Analyse copiée dans le Presse-papiers.",
                     "Analysis was successfully sent to the Clipboard."},
    .analysisImpossible = {"Analyse graphologique de ce document impossible.",
                           "Graphological analysis of this picture not possible."},
    .stopScanQuestion = {"Souhaitez-vous interrompre la numérisation ?",
                         "Do you want to stop scanning ?"},
    .heightNotRecorded = {"La hauteur n'a pas pu être enregistrée.",
                          "The height could not be recorded."},
    .heightsFileUnreadable = {"Le fichier des hauteurs n'a pas pu être lu.",
                              "The heights file could not be read."},
    // A save dialog's choice of a picture's file, which no report replaces; the dialog comes
    // again.
    .pictureNotReplaced = {"Ce fichier est une image : un rapport ne la remplace jamais. "
                           "Choisissez un autre nom.",
                           "This file is a picture: a report never replaces one. Choose "
                           "another name."},
    .notRegularFile = {"Ce n'est pas un fichier ordinaire.", "This is not a regular file."},
    .notRegularTarget = {"Ce n'est pas un fichier ordinaire : le rapport n'y est pas écrit.",
                         "This is not a regular file: the report is not written there."},
    .targetIsAPicture = {"%1 : ce fichier est l'image %2, qu'un rapport ne remplace jamais.",
                         "%1: this file is the picture %2, which a report never replaces."},
    .targetIsAnotherReport = {"%1 : ce fichier est %2, que cette exécution a déjà écrit (le "
                              "dossier ne distingue pas les majuscules des minuscules).",
                              "%1: this file is %2, which this run has written already (the "
                              "folder does not tell capitals from small letters)."},
    .oneDocumentOnStandardOutput =
        {"--format %1 n'écrit qu'une image sur la sortie standard : donnez --out-dir, ou -o avec "
         "une seule image",
         "--format %1 writes only one picture to standard output: give --out-dir, or -o with one "
         "picture"},
    .tooLargeForMemory = {"Image trop grande pour la mémoire disponible : %1 Mo nécessaires, %2 "
                          "Mo disponibles.",
                          "Picture too large for the memory available: %1 MB needed, %2 MB "
                          "available."},
    .memoryOption = {"--memory prend un nombre de Mo supérieur à 0",
                     "--memory takes a number of MB greater than 0"},
    .standardOutput = {"sortie standard", "standard output"},
    .batchSummary =
        {"%1 images : %2 analysées, %3 refusées, %4 impossibles, %5 illisibles, en %6 s.",
         "%1 pictures: %2 reported, %3 rejected, %4 impossible, %5 unreadable, in %6 s."},
    .batchSummaryWritten = {"%1 images : %2 analysées, %3 fichiers écrits, %4 refusées, %5 "
                            "impossibles, %6 illisibles, en %7 s.",
                            "%1 pictures: %2 reported, %3 written, %4 rejected, %5 impossible, %6 "
                            "unreadable, in %7 s."},
    .oneHeightAssumed = {"1 image n'avait pas de hauteur réelle connue : 5 cm admis ; donnez "
                         "--height.",
                         "1 picture had no known real height: 5 cm assumed; give --height."},
    .heightsAssumed = {"%1 images n'avaient pas de hauteur réelle connue : 5 cm admis ; donnez "
                       "--height.",
                       "%1 pictures had no known real height: 5 cm assumed; give --height."},
    .notAPreparedPage = {"ce fichier n'est pas une page préparée : il n'est pas remplacé.",
                         "this file is no prepared page: it is not replaced."},
    .noPageReported = {"Aucune page de ce scripteur n'a donné d'analyse.",
                       "No page of this writer gave a report."},
    .writerPages = {"Scripteur %1 : %2 pages, %3 analysées, %4 lignes.",
                    "Writer %1: %2 pages, %3 of them analysed, %4 lines."},
    .groupTableColumns = {"sa première ligne doit nommer les colonnes picture et writer.",
                          "its first row must name the columns picture and writer."},
    .groupTableRow = {"la ligne %1 n'a pas d'image ou pas de scripteur.",
                      "row %1 has no picture or no writer."},
    .heightsFileTooLarge = {"Le fichier des hauteurs dépasse %1 Mio : il n'est pas lu.",
                            "The heights file is larger than %1 MiB: it is not read."},
    .listTooLarge = {"la liste dépasse %1 Mio : elle n'est pas lue.",
                     "the list is larger than %1 MiB: it is not read."},
    .listUnreadable = {"la liste n'a pas pu être lue.", "the list could not be read."},
    .outDirNotMade = {"ce n'est pas un dossier, et il n'a pas pu être créé.",
                      "not a folder, nor could it be made."},
    .heightOutOfRange = {"--height prend une hauteur de 0,1 à 1 000 cm, pas %1",
                         "--height takes a height from 0.1 to 1,000 cm, not %1"},
    .recordOutOfRange = {"la hauteur de %1, %2 cm, n'est pas de 0,1 à 1 000 cm : elle n'est pas "
                         "prise.",
                         "the height of %1, %2 cm, is not from 0.1 to 1,000 cm: it is not used."},
    .listNulByte = {"la ligne %1 contient un octet NUL, qu'aucun chemin ne peut contenir.",
                    "line %1 holds a NUL byte, which no path can hold."},
    .folderUnreadable = {"Ce dossier ne peut pas être lu.", "This folder cannot be read."},
    .nameTooLong = {"Ce nom est trop long pour le système.",
                    "This name is too long for the system."},
    .inkDensityRefusal = {"L'encre couvre %1 % de la surface de l'écriture ; de %2 à %3 % sont "
                          "attendus.",
                          "Ink covers %1 % of the writing's area; %2 to %3 % is expected."},
    .lowInkAdvice = {"Une numérisation plus foncée, ou une image recadrée sur l'écriture, peut "
                     "aider.",
                     "A darker scan, or a picture cropped to the writing, may help."},
    .highInkAdvice = {"Une numérisation plus claire ou l'option \"Eliminer les pixels isolés de "
                      "l'image\" peut aider.",
                      "A lighter scan or the option \"Clean isolated pixels\" may help."},
    .strokesRefusal = {"Jusqu'à %1 traits coupent une rangée de pixels par 100 colonnes ; de %2 à "
                       "%3 sont attendus.",
                       "Up to %1 strokes cross a row per 100 columns; %2 to %3 is expected."},
    .fewStrokesAdvice = {"Une image de lignes d'écriture entières, et non de quelques mots, peut "
                         "aider.",
                         "A picture of whole lines of writing, not of a few words, may help."},
    .manyStrokesAdvice = {"Recadrez l'image sur moins de lignes d'écriture.",
                          "Crop the picture to fewer lines of writing."},
    .noTextLineFound = {"Aucune ligne d'écriture n'a été trouvée.", "No text line was found."},
    .damagedPicture = {"L'image est endommagée ou tronquée.",
                       "The picture is damaged or truncated."},
    .pictureReaderSays = {"Le lecteur d'images dit : \"%1\".", "The picture reader says: \"%1\"."},
    .implausiblePicture = {"Son en-tête annonce bien plus de pixels que le fichier n'en contient.",
                           "Its header claims far more pixels than the file holds."},
    .tooManyScans = {"C'est un JPEG de plus de %1 passes, trop long à décoder.",
                     "It is a JPEG of more than %1 scans, too long to decode."},

    .pictureDialogTitle = {"Choix d'une image", "Choose a picture"},
    .pcxFilesFilter = {"Fichiers .PCX", "PCX files"},
    .bmpFilesFilter = {"Fichiers .BMP", "BMP files"},
    .allPicturesFilter = {"Toutes les images", "All pictures"},
    .reportFileDialogTitle = {"Sauver l'analyse dans un fichier ascii",
                              "Write the analysis in a text file"},
    .txtFilesFilter = {"Fichiers .TXT", "TXT files"},
    .pdfReportDialogTitle = {"Enregistrer le rapport PDF", "Save the PDF report"},
    .pdfFilesFilter = {"Fichiers PDF", "PDF files"},
    .htmlReportDialogTitle = {"Enregistrer le rapport HTML", "Save the HTML report"},
    .htmlFilesFilter = {"Fichiers HTML", "HTML files"},

    .manuscriptChoiceTitle = {"Choix du manuscrit", "Choose a manuscript"},
    .confirmButton = {"Confirmer", "Ok"},
    .cancelButton = {"Annuler", "Cancel"},
    .analysisOf = {"Analyse de ", "Analysis of "},
    .beforeDestination = {" ", " on "},
    .onScreen = {"sur l'écran", "screen"},
    .onPrinter = {"sur l'imprimante", "printer"},
    .onDisk = {"sur disque", "disk"},
    .inClipboard = {"dans le Presse-papiers", "clipboard"},
    .inPdfReport = {"en rapport PDF", "PDF report"},
    .inHtmlReport = {"en rapport HTML", "HTML report"},
    .realHeightLabel = {"Hauteur réelle de l'image en cm :", "True height of the picture in cm :"},
    .marginsLabel = {"Interpréter les marges", "Interpret margins"},
    .directionLabel = {"Interpréter la direction des lignes", "Interpret lines inclination"},
    .cleaningLabel = {"Eliminer les pixels isolés de l'image", "Clean isolated pixels"},

    .reportWindowShortTitle = {"Analyse ", "Analysis "},
    .printJobName = {"SCRIPTAL : analyse", "SCRIPTAL : analysis"},
    .reportTextTab = {"Texte", "Text"},
    .reportChartTab = {"Graphique", "Chart"},
    .drawingLegend = {"Rouge : bas et haut des lignes, trace sous l'écriture\n"
                      "Gris : milieu des minuscules, fin des segments\n"
                      "Bleu : fin des mots\nVert : limites de l'encre",
                      "Red: bottom and top of the lines, trace under the writing\n"
                      "Grey: middle of the small letters, end of the segments\n"
                      "Blue: end of the words\nGreen: bounds of the ink"},

    .memoryInformationTitle = {"Scriptal - Informations mémoire", "SCRIPTAL - Memory informations"},
    .freeDiskSpaceLabel = {"Espace libre sur disque : ", "Free space on disk : "},
    .freeMemoryLabel = {"Mémoire vive disponible : ", "Free R.A.M. : "},
    .occupiedMemoryLabel = {"Mémoire vive occupée : ", "Occupied R.A.M. : "},

    .helpWindowTitle = {"Scriptal - Aide", "Scriptal - Help"},
    .helpBackButton = {"Précédent", "Back"},
    .helpForwardButton = {"Suivant", "Forward"},
    .helpContentsButton = {"Sommaire", "Contents"},
    .helpFindPlaceholder = {"Rechercher (Ctrl+F)", "Find (Ctrl+F)"},
    .helpTextNotFound = {"Introuvable", "Not found"},

    .programName = "Scriptal",
    .okButton = "OK",

    .englishLabel = "English",
    .frenchLabel = "Français",

    .outputMenuEntries = {"Périphérique|&Ecran|&Imprimante|&Disque|&Presse-papiers|"
                          "Rapport PDF...|Rapport HTML...",
                          "Output device|&Screen|&Printer|&Disk|&Clipboard|PDF report...|"
                          "HTML report..."},

    .menuItems = {{
        {"&Fichier", "&File"},
        {"&Charger...", "&Load..."},
        {"-", "-"},
        {"&Quitter...", "&Quit..."},
        {"", ""},
        {"&Etude graphologique", "&Graphological report"},
        {"&Analyse...", "&Analysis..."},
        {"", ""},
        {"Fenê&tres", "&Windows"},
        {"Bandes &horizontales", "R&ows"},
        {"Bandes &verticales", "Co&lumns"},
        {"&Mosaïque", "&Tile"},
        {"&Cascade", "&Cascade"},
        {"&Iconiser toutes les fenêtres", "&Iconize all windows"},
        {"&Restaurer toutes les fenêtres", "&Restore all windows"},
        {"&Fermer toutes les fenêtres...", "Close &all windows..."},
        {"", ""},
        {"&?", "&?"},
        {"&Aide...", "&Help ..."},
        {"&Informations mémoire...", "&Memory informations..."},
        {"-", "-"},
        {"&Langue...", "&Language..."},
        {"-", "-"},
        {"&Enregistrer la configuration", "&Save setup"},
        {"A &propos de ...", "&About Scriptal  ..."},
        {"", ""},
    }},
    .commandLineHelp = {"Usage : scriptal [FICHIER...]\n"
                        "Analyse graphologique de pages manuscrites numérisées.\n"
                        "Les images nommées (BMP, PCX, PNG, JPEG, TIFF, GIF, WebP) sont chargées "
                        "au démarrage.\n\n"
                        "  --help     affiche cette aide et quitte\n"
                        "  --version  affiche la version et quitte\n",
                        "Usage: scriptal [FILE...]\n"
                        "Graphological analysis of scanned handwritten pages.\n"
                        "The pictures named (BMP, PCX, PNG, JPEG, TIFF, GIF, WebP) are loaded at "
                        "start.\n\n"
                        "  --help     show this help and exit\n"
                        "  --version  show the version and exit\n"},
    .menuHints = {{
        {"", ""},
        {"Charger une page manuscrite numérisée", "Load a scanned handwritten page"},
        {"", ""},
        {"Quitter Scriptal", "Quit Scriptal"},
        {"", ""},
        {"", ""},
        {"Analyser une page chargée : à l'écran, sur l'imprimante, sur disque ou dans le "
         "presse-papiers",
         "Analyse a loaded page: on screen, on the printer, on disk or in the clipboard"},
        {"", ""},
        {"", ""},
        {"Ranger les fenêtres en bandes horizontales", "Arrange the windows in horizontal bands"},
        {"Ranger les fenêtres en bandes verticales", "Arrange the windows in vertical bands"},
        {"Ranger les fenêtres côte à côte, sans chevauchement",
         "Arrange the windows side by side, without overlap"},
        {"Ranger les fenêtres en cascade", "Arrange the windows in a cascade"},
        {"Réduire toutes les fenêtres en icônes", "Iconize every window"},
        {"Rendre aux fenêtres iconisées leur taille", "Give the iconized windows back their size"},
        {"Fermer toutes les fenêtres", "Close every window"},
        {"", ""},
        {"", ""},
        {"Ouvrir le guide de l'utilisateur", "Open the user guide"},
        {"Espace disque et mémoire libres", "Free disk space and memory"},
        {"", ""},
        {"Choisir la langue du programme", "Choose the program's language"},
        {"", ""},
        {"Enregistrer la langue, les options et le dossier des images",
         "Save the language, the options and the picture folder"},
        {"Version de Scriptal", "Scriptal's version"},
        {"", ""},
    }},
    .recentFilesMenu = {"Fichiers &récents", "&Recent files"},
    .welcomeLine = {"Chargez une page manuscrite par Fichier > Charger, ou déposez-la ici.",
                    "Load a handwritten page with File > Load, or drop it here."},
    .printReportItem = {"&Imprimer l'étude...", "&Print the report..."},
    .saveReportItem = {"Enregistrer l'étude en &texte...", "&Save the report as text..."},
    .copyReportItem = {"&Copier l'étude dans le presse-papiers",
                       "&Copy the report to the clipboard"},
    .closeWindowItem = {"Fermer la fenêtre &active...", "Close the active &window..."},
    .aboutPurpose = {"Analyse graphologique de pages manuscrites numérisées.",
                     "Graphological analysis of scanned handwritten pages."},
    .aboutLicence = {"Logiciel libre sous licence GPL-3.0-or-later.",
                     "Free software under the GPL-3.0-or-later licence."},
    .aboutGuides = {"Guides de l'utilisateur (F1) : ", "User guides (F1): "},
    .severalManuscripts = {"Ctrl+clic : plusieurs manuscrits d'un même scripteur, analysés "
                           "ensemble en une seule étude.",
                           "Ctrl+click: several manuscripts of one writer, analysed together "
                           "in one report."},
    .showPictureItem = {"Afficher l'image chargée (pas la page préparée)",
                        "Show the picture as loaded (not the prepared page)"},
    .outlineWindowsItem = {"Entourer les fenêtres d'analyse", "Outline the analysis windows"},
    .zoomInItem = {"Zoom avant", "Zoom in"},
    .zoomOutItem = {"Zoom arrière", "Zoom out"},
    .actualSizeItem = {"100 %", "100 %"},
    .fitToWindowItem = {"Ajuster à la fenêtre", "Fit to window"},
    .copySvgItem = {"Copier en SVG", "Copy as SVG"},
    .copyPngItem = {"Copier en PNG", "Copy as PNG"},
    .saveSvgItem = {"Enregistrer en SVG...", "Save as SVG..."},
    .savePngItem = {"Enregistrer en PNG...", "Save as PNG..."},
    .legendItem = {"Légende du dessin", "Legend of the drawing"},
};

// The text shown or written, Windows-1252, when a run ends Rejected or NoTextLine.
inline const std::string& analysisImpossibleText(bool french) {
    static const std::string fr = inLanguage(kMessages.analysisImpossible, true);
    static const std::string en = inLanguage(kMessages.analysisImpossible, false);
    return french ? fr : en;
}

}  // namespace scriptal
