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

    // The batch tool's messages on standard error. batchSummary's %1 to %6: pictures, then the
    // reported, rejected, impossible and unreadable, each counted with its word
    // (kBatchToolTexts.summaryWords), and the seconds; batchSummaryWritten's, of a run that
    // writes files, the same with the files written (%3) after the reported.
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
    // The batch tool's module of pictures and designed reports could not be loaded: of a
    // prepared page's PNG, of --format pdf, html or svg.
    Bilingual noGuiModule;
    // The batch tool's module, the tool in full, could not be loaded: of any run the
    // executable does not do alone.
    Bilingual noBatchModule;
    // SOURCE_DATE_EPOCH, which dates the designed reports, holds no whole number of seconds
    // since 1970 (%1: what it holds).
    Bilingual sourceDateEpochInvalid;
    // A writer of --writer or --group-by none of whose pages gave a report.
    Bilingual noPageReported;
    // The first line of a writer's report: its name (%1), pages (%2), pages analysed (%3) and
    // text lines (%4).
    Bilingual writerPages;
    // A --group-by table without its columns, or with a row (%1) that lacks a field.
    Bilingual groupTableColumns, groupTableRow;
    // The batch tool's refusals of a file too large to read (%1: the largest read, MiB), and of
    // the files of a run that cannot be read or made.
    Bilingual heightsFileTooLarge, listTooLarge, listUnreadable, tableUnreadable, outDirNotMade;
    // A real height out of range: --height's text (%1), or a record's name (%1) and height (%2).
    Bilingual heightOutOfRange, recordOutOfRange;
    // A line of the --from list (its number, %1) that holds a NUL byte.
    Bilingual listNulByte;
    // A folder that cannot be listed, and a path longer than the system takes.
    Bilingual folderUnreadable, nameTooLong;
    // Standard input whose reading failed, and what the system said of the failure (%1).
    Bilingual standardInputUnreadable, systemSays;

    // Why a run gave no report, under its message: the test failed with the value found (%1)
    // and the range expected (%2 to %3), then what usually helps.
    Bilingual inkDensityRefusal, lowInkAdvice, highInkAdvice, strokesRefusal, fewStrokesAdvice,
        manyStrokesAdvice, noTextLineFound;
    // For a page the preparation brought to the analysis: what to do of too many strokes, and
    // what it saw (%1 the median zone, px of the picture; %2 the scale, %; %3 the windows), or
    // that it found no writing.
    Bilingual preparedManyStrokesAdvice, preparationSeen, preparationFoundNoWriting;

    // Why a picture file is unreadable, under its message: damaged or cut short, with what
    // the image library said (%1) when it said something; a header that claims far more
    // pixels than its file holds; a JPEG of more scans than %1; a PNG, JPEG, TIFF, GIF or WebP
    // picture, whose reader, in the batch tool's module, could not be loaded.
    Bilingual damagedPicture, pictureReaderSays, implausiblePicture, tooManyScans, noPictureReader;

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
    .batchSummary = {"%1 images : %2, %3, %4, %5, en %6 s.",
                     "%1 pictures: %2, %3, %4, %5, in %6 s."},
    .batchSummaryWritten = {"%1 images : %2, %3, %4, %5, %6, en %7 s.",
                            "%1 pictures: %2, %3, %4, %5, %6, in %7 s."},
    .oneHeightAssumed = {"1 image n'avait pas de hauteur réelle connue : 5 cm admis ; donnez "
                         "--height.",
                         "1 picture had no known real height: 5 cm assumed; give --height."},
    .heightsAssumed = {"%1 images n'avaient pas de hauteur réelle connue : 5 cm admis ; donnez "
                       "--height.",
                       "%1 pictures had no known real height: 5 cm assumed; give --height."},
    .notAPreparedPage = {"ce fichier n'est pas une page préparée : il n'est pas remplacé.",
                         "this file is no prepared page: it is not replaced."},
    .noGuiModule = {"le module des images et des rapports mis en page (libscriptal-gui.so) n'a "
                    "pas pu être chargé : réinstallez le programme.",
                    "the module of pictures and designed reports (libscriptal-gui.so) could not "
                    "be loaded: reinstall the program."},
    .noBatchModule = {"le module de l'outil (libscriptal-batch.so) n'a pas pu être chargé : seuls "
                      "--version et le rapport texte, JSON ou CSV d'images 1 bit sont possibles "
                      "sans lui ; réinstallez le programme.",
                      "the tool's module (libscriptal-batch.so) could not be loaded: only "
                      "--version and the text, JSON or CSV of 1-bit pictures are possible "
                      "without it; reinstall the program."},
    .sourceDateEpochInvalid = {"SOURCE_DATE_EPOCH doit être un nombre entier de secondes depuis "
                               "le 1er janvier 1970 UTC, pas \"%1\"",
                               "SOURCE_DATE_EPOCH must be a whole number of seconds since 1 "
                               "January 1970 UTC, not \"%1\""},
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
    .tableUnreadable = {"la table n'a pas pu être lue.", "the table could not be read."},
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
    .standardInputUnreadable = {"L'entrée standard n'a pas pu être lue.",
                                "Standard input could not be read."},
    .systemSays = {"Le système dit : \"%1\".", "The system says: \"%1\"."},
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
    .preparedManyStrokesAdvice = {"Recadrez l'image sur une partie moins large de l'écriture : "
                                  "une ligne doit tenir dans les 640 colonnes de l'analyse.",
                                  "Crop the picture to a narrower part of the writing: a line "
                                  "must fit the analysis' 640 columns."},
    .preparationSeen = {"La page a été préparée : la zone médiane de l'écriture mesurait %1 px, "
                        "ramenée à %2 % de sa taille ; fenêtres lues : %3.",
                        "The page was prepared: the writing's median zone measured %1 px, "
                        "brought to %2 % of its size; windows read: %3."},
    .preparationFoundNoWriting = {"La page a été préparée : aucune écriture n'y a été trouvée.",
                                  "The page was prepared: no writing was found on it."},
    .damagedPicture = {"L'image est endommagée ou tronquée.",
                       "The picture is damaged or truncated."},
    .pictureReaderSays = {"Le lecteur d'images dit : \"%1\".", "The picture reader says: \"%1\"."},
    .implausiblePicture = {"Son en-tête annonce bien plus de pixels que le fichier n'en contient.",
                           "Its header claims far more pixels than the file holds."},
    .tooManyScans = {"C'est un JPEG de plus de %1 passes, trop long à décoder.",
                     "It is a JPEG of more than %1 scans, too long to decode."},
    .noPictureReader = {"Le lecteur des images PNG, JPEG, TIFF, GIF et WebP, dans le module "
                        "libscriptal-gui.so, n'a pas pu être chargé : réinstallez le programme.",
                        "The reader of PNG, JPEG, TIFF, GIF and WebP pictures, in the module "
                        "libscriptal-gui.so, could not be loaded: reinstall the program."},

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

// A count's word in the singular and the plural, each with the count as %1.
struct CountedWord {
    Bilingual one, many;
};

// The counts of a batch run's closing line.
struct SummaryWords {
    CountedWord reported, written, rejected, impossible, unreadable;
};

// The batch tool's own texts: its help, its usage errors and its refusals. Kept apart from
// kMessages so that the tool takes only these into its memory.
struct BatchToolTexts {
    // The help: what the tool does, each option's description and the value it takes (%1
    // none), the pictures, and --help-all's details.
    Bilingual description, helpOption, helpAllOption, versionOption, langOption, heightOption,
        heightsOption, marginsOption, noMarginsOption, directionOption, noDirectionOption,
        cleanOption, outputOption, outDirOption, jsonOption, jobsOption, memoryOption, formatOption,
        recursiveOption, fromOption, quietOption, writerOption, groupByOption, savePreparedOption,
        marksOption, picturesArgument, helpDetails;
    // The values options take, as the help names them.
    Bilingual fileValue, folderValue, nameValue, pictureValue;
    // After a usage error.
    Bilingual tryHelp;
    // Usage errors; %1 the option's value or path where there is one.
    Bilingual langTakes, marginsExclude, directionExclude, formatTakes, jsonAndFormatExclude,
        writerTakesName, writerAndGroupByExclude, groupByNamesPictures, noPictureGiven,
        outputTakesOnePicture, savePreparedNotMade, outputAndOutDirExclude, csvIsOneTable,
        jobsTakes, standardInputTwice, marksGoWithCsv;
    // A run refused before any work: -o names a picture (%1) or a list the run reads; a report
    // (%1) would replace the picture %2 or the list %2; pictures (%1, by commas) would all be
    // written to one file (%2). targetIsAnInput: the file found under a report's name (%1) is the
    // list %2 (the folder folds letter case).
    Bilingual outputIsAPicture, outputIsAnInput, targetWouldReplacePicture, targetWouldReplaceInput,
        picturesWouldShareTarget, targetIsAnInput;
    // A --heights table without its columns, or with a row (%1) that lacks a picture or a
    // height in range.
    Bilingual heightsTableColumns, heightsTableRow;
    SummaryWords summaryWords;
};

inline constexpr BatchToolTexts kBatchToolTexts{
    .description =
        {"Écrit l'analyse graphologique de chaque image manuscrite (BMP, PCX, PNG, JPEG, TIFF,\n"
         "GIF ou WebP ; d'une animation ou d'un fichier de plusieurs pages, la première image).",
         "Writes the graphological report of each handwritten picture (BMP, PCX, PNG, JPEG, TIFF,\n"
         "GIF or WebP; of an animation or a multi-page file, the first picture)."},
    .helpOption = {"Affiche les options et quitte.", "Show the options and exit."},
    .helpAllOption = {"Affiche les options, les formes de sortie et les codes de sortie, et "
                      "quitte.",
                      "Show the options, the output forms and the exit statuses, and exit."},
    .versionOption = {"Affiche la version et quitte.", "Show the version and exit."},
    .langOption = {"Langue des analyses et des messages : fr ou en (en par défaut).",
                   "Report language: fr or en (default en)."},
    .heightOption = {"Hauteur réelle des images en cm, de 0,1 à 1000 (par défaut : la table "
                     "--heights, le fichier des hauteurs, la résolution de la numérisation, "
                     "sinon 5).",
                     "Real height of the pictures in cm, 0.1 to 1000 (default: the --heights "
                     "table, else the heights file, else the scan's resolution, else 5)."},
    .heightsOption = {"Lit la hauteur réelle de chaque image dans FICHIER, une table CSV aux "
                      "colonnes picture et height_cm (le chemin tel que donné, la hauteur en "
                      "cm).",
                      "Read each picture's real height from FILE, a CSV table with columns "
                      "picture and height_cm (the path as given, the height in cm)."},
    .marginsOption = {"Interprète les marges (par défaut).", "Interpret the margins (default)."},
    .noMarginsOption = {"N'interprète pas les marges.", "Do not interpret the margins."},
    .directionOption = {"Interprète la direction des lignes (par défaut).",
                        "Interpret the line direction (default)."},
    .noDirectionOption = {"N'interprète pas la direction des lignes.",
                          "Do not interpret the line direction."},
    .cleanOption = {"Élimine les pixels isolés avant l'analyse.",
                    "Remove isolated pixels before the analysis."},
    .outputOption = {"Écrit l'analyse de l'unique image dans FICHIER (- pour la sortie "
                     "standard ; avec --format csv, la table).",
                     "Write the report of the one picture to FILE (- for standard output; with "
                     "--format csv, the table)."},
    .outDirOption = {"Écrit un fichier par image dans DOSSIER, créé s'il manque : NOM.TXT, ou "
                     "NOM.json, .pdf, .html, .svg selon --format.",
                     "Write one file per picture into DIR, made when missing: NAME.TXT, or "
                     "NAME.json, .pdf, .html, .svg by --format."},
    .jsonOption = {"Décrit chaque analyse en JSON au lieu du rapport (--format json).",
                   "Describe each run as JSON instead of the report (--format json)."},
    .jobsOption = {"Images analysées en parallèle (par défaut : les processeurs que l'exécution "
                   "peut utiliser ; au plus 4 par processeur).",
                   "Pictures analysed in parallel (default: the CPUs the run may use; at most 4 "
                   "a CPU)."},
    .memoryOption = {"Mémoire que les analyses se partagent, Mo (par défaut : la moitié de celle "
                     "que l'exécution peut utiliser) ; une image qui la dépasserait attend.",
                     "Memory the analyses share, MB (default: half of what the run may use); a "
                     "picture that would pass it waits."},
    .formatOption = {"Forme de sortie : text, json, csv, pdf, html ou svg (text par défaut).",
                     "Output form: text, json, csv, pdf, html or svg (default text)."},
    .recursiveOption = {"Dossiers donnés : les images de leurs sous-dossiers aussi.",
                        "Folders given: their subfolders' pictures too."},
    .fromOption = {"Lit les chemins des images dans FICHIER, un par ligne (- pour l'entrée "
                   "standard).",
                   "Read picture paths from FILE, one a line (- for stdin)."},
    .quietOption = {"Ni progression, ni message par image, ni bilan.",
                    "No progress, no message per picture, no summary."},
    .writerOption = {"Compte toutes les images données dans une seule analyse, celle du "
                     "scripteur NOM (les lignes, mesures et notes de ses pages ensemble).",
                     "Count every picture given into one report, of the writer NAME (its pages' "
                     "lines, measurements and marks together)."},
    .groupByOption = {"Lit les images dans FICHIER, une table CSV aux colonnes picture et "
                      "writer, et donne une analyse par scripteur.",
                      "Read the pictures from FILE, a CSV table with columns picture and writer, "
                      "and give one report per writer."},
    .savePreparedOption = {"Écrit chaque page préparée pour l'analyse (une numérisation ou une "
                           "photo ramenée à l'échelle de l'écriture, 1 bit) dans DOSSIER sous le "
                           "nom NOM.prepared.png, créé s'il manque.",
                           "Write each page prepared for the analysis (a scan or photo brought "
                           "to the writing's scale, 1-bit) into DIR as NAME.prepared.png, made "
                           "when missing."},
    .marksOption = {"Avec --format csv, une colonne par note de l'analyse, par sa clé.",
                    "With --format csv, one column per mark of the report, by its key."},
    .picturesArgument = {"Images d'écriture BMP, PCX, PNG, JPEG, TIFF, GIF ou WebP, dossiers, "
                         "ou - pour une image sur l'entrée standard.",
                         "BMP, PCX, PNG, JPEG, TIFF, GIF or WebP pictures of handwriting, "
                         "folders, or - for a picture on standard input."},
    .helpDetails = {R"(
Formes de sortie (--format) :
  text  l'analyse, en UTF-8 avec LF sur la sortie standard, comme le fichier texte du
        programme de bureau (Windows-1252, CR LF) avec -o ou --out-dir (NOM.TXT).
  json  un objet JSON par image, sur une ligne (NOM.json avec --out-dir) ; son schéma
        est installé sous /usr/share/scriptal/report.schema.json.
  csv   une table d'une ligne par image après une ligne d'en-tête, UTF-8, CR LF, champs
        entre guillemets selon la RFC 4180, sur la sortie standard ou dans -o FICHIER.
  pdf   le rapport mis en page : cartouche, la page et ses lignes, le graphique, les
        sections et les notes de l'analyse (NOM.pdf avec --out-dir ; A4, ou Letter
        dans une locale qui mesure en pouces). Une page refusée a aussi le sien : la
        page, pourquoi elle est refusée et ce qui aide.
  html  le rapport mis en page en un seul fichier autonome (NOM.html).
  svg   le graphique seul : les classes des variables et les notes des profils
        (NOM.svg).
  pdf, html et svg font un document par image : plusieurs images demandent --out-dir.
  SOURCE_DATE_EPOCH, s'il est défini, les date (secondes depuis 1970, UTC) : la même
  image avec les mêmes options donne alors les mêmes octets.

NOM est le nom du fichier de l'image jusqu'à son premier « . » ; celui de l'image lue
sur l'entrée standard (-) est stdin. Un dossier donné comme image désigne ses images
(.bmp, .pcx, .png, .jpg, .jpeg, .tif, .tiff, .gif, .webp), triées par nom ; avec -r
celles de ses sous-dossiers aussi, leur NOM gardant le chemin relatif, « / » changé en
« _ ». Un dossier illisible, donné ou trouvé avec -r, est nommé sur la sortie d'erreur,
comme un chemin trop long pour le système : code de sortie 3.

Une image est illisible quand elle est endommagée ou tronquée, quand son en-tête annonce
plus de 10 000 pixels par octet du fichier, quand c'est un JPEG de plus de 300 passes,
ou quand elle a plus de 32 767 pixels de côté ou 100 millions de pixels. Lue sur
l'entrée standard, elle est gardée en mémoire, lue comme un fichier : pas plus loin que
son en-tête ne peut le demander, ni que 512 Mio.

La hauteur réelle d'une image est celle de --height, sinon celle de sa ligne de la
table --heights, sinon le dernier enregistrement de son nom de fichier dans le fichier
des hauteurs du programme de bureau (~/.local/share/scriptal/SCRIPTAL.HAU, lu, jamais
écrit), sinon celle que donne la résolution d'une numérisation (100 à 1 200 ppp),
sinon 5 cm, que le bilan signale.

Dans --out-dir, seul un fichier ordinaire ou rien peut se trouver sous le nom d'un
rapport : un lien, une FIFO ou un périphérique y fait échouer son image, intact. -o écrit
un tel fichier sur place (-o /dev/null). Dans un dossier qui confond majuscules et
minuscules, un rapport ne remplace jamais le fichier d'une image ou d'un autre rapport de
l'exécution trouvé sous son nom dans une autre casse : il échoue, par l'identité du
fichier.

Les analyses se partagent --memory : une image qui, décodée, la dépasserait, d'après les
pixels qu'annonce son en-tête, attend ; celle qui ne pourrait jamais y tenir est trop
grande pour la mémoire disponible (code 3).

Codes de sortie : 0 toutes les images analysées ; 1 une image refusée ou impossible à
analyser ; 2 une erreur d'utilisation (une --height hors de 0,1 à 1000 cm, une ligne de
--from contenant un octet NUL, entre autres) ; 3 un fichier n'a pas pu être lu ou écrit
(l'emporte sur 1) : une image, un dossier, un rapport, la liste --from, la table
--heights, le dossier --out-dir qui n'a pas pu être créé, ou un fichier des hauteurs de
plus de 64 Mio ou une liste --from de plus de 256 Mio, qui ne sont pas lus ; ou une image
trop grande pour la mémoire disponible.
)",
                    R"(
Output forms (--format):
  text  the report, as UTF-8 with LF on standard output, as the desktop's text file
        (Windows-1252, CR LF) with -o or --out-dir (NAME.TXT).
  json  one JSON object per picture, on one line (NAME.json with --out-dir); its
        schema is installed as /usr/share/scriptal/report.schema.json.
  csv   one table of one row per picture after a header row, UTF-8, CR LF, RFC 4180
        quoting, to standard output or to -o FILE.
  pdf   the designed report: title block, the page with its lines, the chart, the
        report's sections and marks (NAME.pdf with --out-dir; A4, or Letter in a
        locale that measures in inches). A refused page gets one too: the page, why
        it was refused and what helps.
  html  the designed report as one self-contained file (NAME.html).
  svg   the chart alone: the variables' classes and the profiles' marks (NAME.svg).
  pdf, html and svg make one document a picture: several pictures need --out-dir.
  SOURCE_DATE_EPOCH, when set, dates them (seconds since 1970, UTC): the same
  picture and options then give the same bytes.

NAME is the picture's file name up to its first "."; that of the picture read from
standard input (-) is stdin. A folder given as a picture means the pictures in it (.bmp,
.pcx, .png, .jpg, .jpeg, .tif, .tiff, .gif, .webp), sorted by name; with -r those of its
subfolders too, their NAME keeping the relative path with "/" turned into "_". A folder
that cannot be read, given or met with -r, is named on standard error, as a path too long
for the system: exit status 3.

A picture is unreadable when it is damaged or truncated, when its header claims more than
10,000 pixels for each byte of the file, when it is a JPEG of more than 300 scans, or when it
has more than 32,767 pixels on a side or 100 million pixels. Read from standard input, it is
kept in memory, read as a file is: no further than its header can need, nor than 512 MiB.

A picture's real height is --height's, else its row of the --heights table, else the last
record of its file name in the desktop's heights file (~/.local/share/scriptal/SCRIPTAL.HAU,
read, never written), else the one a scan's resolution gives (100 to 1,200 dpi), else 5 cm,
which the summary tells.

In --out-dir only a regular file or nothing may stand under a report's name: a link, a FIFO
or a device there fails its picture, untouched. -o writes such a file in place (-o /dev/null).
On a folder that folds letter case, a report never replaces the file of a picture or of another
report of the run found under its name in another case: it fails, by the file's identity.

The analyses share --memory: a picture whose decoding would pass it, by the pixels its header
claims, waits; one that could never fit is too large for the memory available (exit 3).

Exit status: 0 every picture reported; 1 one was rejected or impossible to analyse; 2 a usage
error (a --height outside 0.1 to 1000 cm, a --from line holding a NUL byte among them); 3 a
file could not be read or written (this wins over 1): a picture, a folder, a report, the --from
list, the --heights table, the --out-dir folder that could not be made, or a heights file past
64 MiB or a --from list past 256 MiB, which are not read; or a picture was too large for the
memory available.
)"},
    .fileValue = {"FICHIER", "FILE"},
    .folderValue = {"DOSSIER", "DIR"},
    .nameValue = {"NOM", "NAME"},
    .pictureValue = {"IMAGE", "PICTURE"},
    .tryHelp = {"Essayez 'scriptal-report --help'.", "Try 'scriptal-report --help'."},
    .langTakes = {"--lang prend fr ou en", "--lang takes fr or en"},
    .marginsExclude = {"--margins et --no-margins s'excluent",
                       "--margins and --no-margins exclude each other"},
    .directionExclude = {"--direction et --no-direction s'excluent",
                         "--direction and --no-direction exclude each other"},
    .formatTakes = {"--format prend text, json, csv, pdf, html ou svg",
                    "--format takes text, json, csv, pdf, html or svg"},
    .jsonAndFormatExclude = {"--json et --format %1 s'excluent",
                             "--json and --format %1 exclude each other"},
    .writerTakesName = {"--writer prend un nom", "--writer takes a name"},
    .writerAndGroupByExclude = {"--writer et --group-by s'excluent",
                                "--writer and --group-by exclude each other"},
    .groupByNamesPictures = {"--group-by nomme lui-même les images : ne donnez ni image ni "
                             "--from",
                             "--group-by names the pictures itself: give no picture nor --from"},
    .noPictureGiven = {"aucune image donnée", "no picture given"},
    .outputTakesOnePicture = {"-o prend exactement une image", "-o takes exactly one picture"},
    .savePreparedNotMade = {"--save-prepared : ce n'est pas un dossier, et il n'a pas pu être "
                            "créé : %1",
                            "--save-prepared: not a directory, nor could it be made: %1"},
    .outputAndOutDirExclude = {"-o et --out-dir s'excluent", "-o and --out-dir exclude each other"},
    .csvIsOneTable = {"--format csv écrit une seule table : sur la sortie standard ou dans -o "
                      "FICHIER",
                      "--format csv writes one table: to standard output or -o FILE"},
    .jobsTakes = {"-j prend un nombre positif", "-j takes a positive number"},
    .standardInputTwice = {"l'entrée standard (-) ne se lit qu'une fois : comme image ou comme "
                           "liste --from, une seule fois",
                           "standard input (-) is read once: as one picture or as the --from "
                           "list, once"},
    .marksGoWithCsv = {"--marks va avec --format csv", "--marks goes with --format csv"},
    .outputIsAPicture = {"-o nomme l'une des images : %1", "-o names one of the pictures: %1"},
    .outputIsAnInput = {"-o nomme un fichier que l'exécution lit : %1",
                        "-o names a file the run reads: %1"},
    .targetWouldReplacePicture = {"%1 remplacerait l'image %2", "%1 would replace the picture %2"},
    .targetWouldReplaceInput = {"%1 remplacerait %2, que l'exécution lit",
                                "%1 would replace %2, which the run reads"},
    .picturesWouldShareTarget = {"%1 seraient toutes écrites dans %2",
                                 "%1 would all be written to %2"},
    .targetIsAnInput = {"%1 : ce fichier est %2, que cette exécution lit et qu'un rapport ne "
                        "remplace jamais.",
                        "%1: this file is %2, which the run reads and a report never replaces."},
    .heightsTableColumns = {"sa première ligne doit nommer les colonnes picture et height_cm.",
                            "its first row must name the columns picture and height_cm."},
    .heightsTableRow = {"la ligne %1 n'a pas d'image ou pas de hauteur de 0,1 à 1 000 cm.",
                        "row %1 has no picture or no height from 0.1 to 1,000 cm."},
    .summaryWords =
        {.reported = {{"%1 analysée", "%1 reported"}, {"%1 analysées", "%1 reported"}},
         .written = {{"%1 fichier écrit", "%1 written"}, {"%1 fichiers écrits", "%1 written"}},
         .rejected = {{"%1 refusée", "%1 rejected"}, {"%1 refusées", "%1 rejected"}},
         .impossible = {{"%1 impossible", "%1 impossible"}, {"%1 impossibles", "%1 impossible"}},
         .unreadable = {{"%1 illisible", "%1 unreadable"}, {"%1 illisibles", "%1 unreadable"}}},
};

// The text shown or written, Windows-1252, when a run ends Rejected or NoTextLine.
inline const std::string& analysisImpossibleText(bool french) {
    static const std::string fr = inLanguage(kMessages.analysisImpossible, true);
    static const std::string en = inLanguage(kMessages.analysisImpossible, false);
    return french ? fr : en;
}

}  // namespace scriptal
