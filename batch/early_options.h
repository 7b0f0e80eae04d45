// SPDX-License-Identifier: GPL-3.0-or-later
// What the batch tool reads of its command line before its parser exists: the language and
// whether a designed form is asked for.
#pragma once

namespace scriptal {

// Whether the command line asks for a designed form, which draws text and so needs a
// QGuiApplication; read before the application exists.
bool asksDesignedFormat(int argc, char** argv);

// Whether the command line asks for French (--lang fr), read before the parser exists so that
// its own texts can be in French too.
bool asksFrench(int argc, char** argv);

}  // namespace scriptal
