// The shell's "open": web addresses go to the handler unchanged, everything else is refused.
#include <vistrel/widgets/Shell.h>

#include <gtest/gtest.h>

// The hook records each URL that ShellOpen passes on, so every row is judged by the return value,
// by how many URLs arrived and, for accepted rows, by the URL itself.
TEST(Shell, OnlyWebAddressesAreHandedOver)
{
    QList<QUrl> opened;
    SetShellOpenHook([&](const QUrl& Url) { opened << Url; });
    struct Case {
        const char* address;
        bool handed;
    };
    const Case cases[] = {
        {"https://corvella.example.org", true},
        {"http://corvella.example.org/about?x=1#top", true},
        {"HTTPS://Example.org", true},
        {"  https://padded.example.org  ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"corvella.example.org", false},
        {"", false},
        {"http://exa mple.org", false},
        {"/usr/bin/xterm", false},
    };
    for (const Case& k : cases) {
        // The list outlives a row, so without this an earlier URL would be counted against the
        // next address.
        opened.clear();
        EXPECT_EQ(ShellOpen(k.address), k.handed) << k.address;
        EXPECT_EQ(opened.size(), k.handed ? 1 : 0) << k.address;
        if (k.handed) {
            EXPECT_EQ(opened[0], QUrl(QString(k.address).trimmed())) << k.address;
        }
    }
    // The hook refers to the local list, so it must not stay installed after the test returns.
    SetShellOpenHook(nullptr);
}
