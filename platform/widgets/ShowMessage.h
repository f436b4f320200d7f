#pragma once
// ShowMessage: the program's plain message, a modal box with one OK button.
#include <QString>

/** Shows Msg in a modal box with one OK button, captioned with the application's Title (the
    program's name while there is no application object), through the message box seam. */
void ShowMessage(const QString& Msg);
