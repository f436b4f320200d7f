#pragma once
// TLinkSettings: the credit line's web address and caption, settings of the program.
#include <QString>

/** Read from the program's settings file (Qt's user-scope INI file for organisation and
    application "Corvella", on Linux ~/.config/Corvella/Corvella.ini), keys Link/Address and
    Link/Caption; a key that is missing or empty keeps its default. */
struct TLinkSettings {
    static constexpr const char* DefaultAddress = "https://corvella.example.org";
    static constexpr const char* DefaultCaption = "corvella.example.org";

    QString Address = QLatin1String(DefaultAddress);
    QString Caption = QLatin1String(DefaultCaption);

    static TLinkSettings Load();
};
