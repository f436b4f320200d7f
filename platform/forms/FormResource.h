#pragma once
// Reading a window from the binary form stream the build embedded as a Qt resource, or a form file.
#include <QString>

class TComponent;
class TForm;

/** Reads the form resource or form file Path (":/forms/Unit2") into Root, as
    TReader::ReadRootComponent does, holding the data once and a picture's bytes only until
    the picture is decoded; a missing or unreadable one raises EReadError naming it. */
void ReadFormResource(TComponent* Root, const QString& Path);
/** What a window class's constructor does: reads the window's form data from Path, then runs
    its OnCreate. */
void LoadForm(TForm* Form, const QString& Path);
