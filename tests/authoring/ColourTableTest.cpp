// The colour table: RFC 4180 fields, the columns by their titles, and each fault named with its
// file and line.
#include <vistrel/authoring/ColourTable.h>

#include <gtest/gtest.h>

namespace {

// Feeds literal CSV bytes to ReadColourTable and checks what comes back. Valid tables are compared
// field by field; together they show that titles match in either letter case and that an empty
// cell leaves an optional value unset. Bad tables must throw EColourTable, whose whole message is
// compared, with the file name given in the call as its prefix.
TEST(ColourTable, RowsReadByColumnTitleWithQuotedFields)
{
    // The leading UTF-8 byte order mark must not become part of the first title, or the Id column
    // would not be found. The last row has neither a Hint cell nor a line end and still counts.
    const QByteArray csv = "\xEF\xBB\xBFId,Name,Colour,Hint\r\n"
                           "7,France,#0055A4,\"The \"\"Hexagon\"\", west\"\r\n"
                           "\r\n"
                           ",\"Côte\nd'Ivoire\",#ff8200,\n"
                           "8, Italy ,#008C45";
    const std::vector<TColourTableRow> rows = ReadColourTable(csv, QStringLiteral("t.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("France"));
    EXPECT_EQ(rows[0].Hint, QStringLiteral("The \"Hexagon\", west"));
    EXPECT_EQ(rows[0].Id, 7);
    EXPECT_EQ(rows[0].Colour, qRgb(0, 0x55, 0xA4));
    EXPECT_EQ(rows[0].Line, 2);
    EXPECT_EQ(rows[1].Name, QStringLiteral("Côte\nd'Ivoire"));
    EXPECT_FALSE(rows[1].Id.has_value());
    EXPECT_TRUE(rows[1].Hint.isEmpty());
    EXPECT_EQ(rows[1].Line, 4);
    EXPECT_EQ(rows[2].Name, QStringLiteral("Italy"));
    EXPECT_EQ(rows[2].Line, 6);
}

TEST(ColourTable, PointRowsGiveXAndY)
{
    const std::vector<TColourTableRow> rows =
        ReadColourTable("name,x,y,colour\nSardinia,10,20,\nItaly,,,#00ff00\n", QStringLiteral("p.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].At, QPoint(10, 20));
    EXPECT_FALSE(rows[0].Colour.has_value());
    EXPECT_EQ(rows[1].Colour, qRgb(0, 255, 0));
    EXPECT_FALSE(rows[1].At.has_value());
}

TEST(ColourTable, FaultsNameTheFileTheLineAndWhatIsWrong)
{
    // Some values only look convertible: "#+f0000" has the right length but holds a sign, and
    // 99999999999 does not fit a 32-bit int.
    const struct {
        QByteArray Csv;
        const char* Message;
    } cases[] = {
        {"", "m.csv: the table has no header row"},
        {"\n\n", "m.csv: the table has no header row"},
        {"colour,hint\n#ffffff,x\n", "m.csv: line 1: the header has no \"name\" column"},
        {"name,hint\nA,x\n", "m.csv: line 1: the header has no \"colour\" column (nor \"x\" and \"y\")"},
        {"name,x\nA,1\n", "m.csv: line 1: the header has no \"colour\" column (nor \"x\" and \"y\")"},
        {"name,colour\nA,#fff\n", "m.csv: line 2: bad colour \"#fff\" (not #rrggbb)"},
        {"name,colour\nA,#ggg000\n", "m.csv: line 2: bad colour \"#ggg000\" (not #rrggbb)"},
        {"name,colour\nA,ff0000\n", "m.csv: line 2: bad colour \"ff0000\" (not #rrggbb)"},
        {"name,colour\nA,#+f0000\n", "m.csv: line 2: bad colour \"#+f0000\" (not #rrggbb)"},
        {"name,colour\n\nA,#ff0000\n,#00ff00\n", "m.csv: line 4: the name is empty"},
        {"name,x,y\nA,1,two\n", "m.csv: line 2: bad number \"two\" in column \"y\""},
        {"name,x,y\nA,99999999999,1\n", "m.csv: line 2: bad number \"99999999999\" in column \"x\""},
        {"name,colour,id\nA,#ff0000,1.5\n", "m.csv: line 2: bad number \"1.5\" in column \"id\""},
        {"name,colour\nA,\n", "m.csv: line 2: the row gives neither a colour nor x and y"},
        {"name,colour\n\"A,#ff0000\n", "m.csv: line 2: a quoted field is not closed"},
        {"name,colour\n\"A\"x,#ff0000\n", "m.csv: line 2: text after a closing quote"},
        {"name,colour\nA\xff,#ff0000\n", "m.csv: the table is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        try {
            ReadColourTable(c.Csv, QStringLiteral("m.csv"));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.Csv.constData();
        } catch (const EColourTable& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message)) << c.Csv.constData();
        }
    }
}

}  // namespace
