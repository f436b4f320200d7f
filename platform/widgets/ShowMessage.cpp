/*
 * Passes the text to the message box with a suitable caption.
 */
#include "ShowMessage.h"

#include "Application.h"
#include "MessageBox.h"

void ShowMessage(const QString& Msg)
{
    ShowMessageBox(Application ? Application->Title() : QCoreApplication::applicationName(), Msg);
}
