/*
 * Unit tests for the desktop entry parser. Each test feeds it raw bytes through fromBytes or a
 * file through fromFile, then checks what the lookups return. The helpers at the top turn Qt lists
 * into standard vectors so gtest can compare and print them, and a scoped helper swaps the locale
 * environment variables around the processLocale checks. Most tests loop over a table of cases
 * under SCOPED_TRACE, so a failure names the case that broke. Together the tests fix which inputs
 * reject the whole file, which odd keys are only skipped, how escapes, lists and booleans are
 * read, and the order in which localised keys are matched.
 */
#include "platform/xdg/DesktopEntry.h"
#include "support/HostileFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

// The path is joined from the PELLUX_TEST_DATA macro by string-literal concatenation. Several
// tests read this same file, so their expected names, actions and groups must match its contents.
const QString fixture = QStringLiteral(PELLUX_TEST_DATA "/desktop/org.example.Editor.desktop");

// The bytes are wrapped with an explicit size, so an embedded NUL (as in the "NUL byte" case)
// reaches the parser instead of ending the data early.
std::optional<DesktopEntry> parse(std::string_view bytes)
{
    return DesktopEntry::fromBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// Standard strings let EXPECT_EQ compare against brace lists and print both sides readably on
// failure.
std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

// Each action becomes "id|name|icon|exec". An action without an icon shows two adjacent bars, as
// in "new-window|New Window||example-editor --new-window".
std::vector<std::string> describe(const QList<DesktopEntry::Action>& actions)
{
    std::vector<std::string> result;
    for (const auto& action : actions)
        result.push_back(QStringList { action.id, action.name, action.icon, action.exec }.join(u'|').toStdString());
    return result;
}

// Sets the three locale variables for one scope and puts the old values back.
class LocaleEnvironment {
public:
    // A null pointer unsets the variable while an empty string sets it to empty; the processLocale
    // cases need both.
    LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang)
    {
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }
    // Every variable is restored from the saved list, and one that was unset before is unset again
    // rather than left empty.
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    // qEnvironmentVariableIsSet is checked first because qgetenv returns an empty array both for
    // an unset variable and for one set to empty.
    void set(const char* name, const char* value)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        value ? qputenv(name, value) : qunsetenv(name);
    }

    // The names are the string literals passed from the constructor, so keeping raw pointers to
    // them stays valid for the object's life.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

} // namespace

TEST(DesktopEntry, RejectsMalformedFiles)
{
    struct Case {
        const char* name;
        std::string_view bytes;
    };
    // These cases require a first group with the exact-case Desktop Entry header and key=value
    // form for every non-comment line. Group headers must be closed, nonempty, bracket-free and
    // ASCII, and the text must be valid UTF-8 without NUL. The repeated-group case shows that a
    // second main group is still checked line by line even though lookups ignore it. The cut-off
    // sequence has no final newline, so it ends the input.
    const Case cases[] = {
        { "empty file", ""sv },
        { "only comments", "# nothing\n\n"sv },
        { "key before any group", "Name=App\n[Desktop Entry]\nType=Application\n"sv },
        { "another group first", "[Desktop Action a]\nName=A\n[Desktop Entry]\nName=App\n"sv },
        { "main group in lower case", "[desktop entry]\nName=App\n"sv },
        { "line that is no key=value", "[Desktop Entry]\nName App\n"sv },
        { "unterminated group header", "[Desktop Entry\nName=App\n"sv },
        { "text after a group header", "[Desktop Entry] extra\nName=App\n"sv },
        { "empty group name", "[Desktop Entry]\n[]\n"sv },
        { "bracket inside a group name", "[Desktop Entry]\n[a[b]\n"sv },
        { "non-ASCII group name",
            "[Desktop Entry]\n[Gr\xC3\xBC\xC3\x9F"
            "e]\n"sv },
        { "bad line in a repeated group", "[Desktop Entry]\nName=A\n[Desktop Entry]\nbogus\n"sv },
        { "Latin-1 text",
            "[Desktop Entry]\nName=Gr\xFC\xDF"
            "e\n"sv },
        { "lone continuation byte", "[Desktop Entry]\nName=\x80\n"sv },
        { "overlong encoding", "[Desktop Entry]\nName=\xC0\xAF\n"sv },
        { "UTF-16 surrogate", "[Desktop Entry]\nName=\xED\xA0\x80\n"sv },
        { "beyond U+10FFFF", "[Desktop Entry]\nName=\xF4\x90\x80\x80\n"sv },
        { "sequence cut off at the end", "[Desktop Entry]\nName=\xE2\x82"sv },
        { "NUL byte", "[Desktop Entry]\nName=a\0b\n"sv },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must reject the whole file, not just drop the bad line.
        EXPECT_FALSE(parse(c.bytes).has_value());
    }
}

// One oddly named key must not cost the whole application its entry.
TEST(DesktopEntry, SkipsOddlyNamedKeys)
{
    // Each key breaks the key-name rules in its own way: it is empty, holds a blank or underscore,
    // has an empty or unclosed locale bracket, has text after the bracket, or has a blank inside
    // the locale.
    const std::string_view oddKeys[] = {
        "=Odd"sv,
        "Generic Name=Odd"sv,
        "Startup_Notify=Odd"sv,
        "Name[]=Odd"sv,
        "Name[de=Odd"sv,
        "Name[de]x=Odd"sv,
        "Name[de DE]=Odd"sv,
    };
    for (const std::string_view odd : oddKeys) {
        SCOPED_TRACE(std::string(odd));
        // The odd line sits between Type and Name, so finding Name afterwards shows that parsing
        // goes on past the skipped line.
        const std::string text = "[Desktop Entry]\nType=Application\n" + std::string(odd) + "\nName=App\n";
        const auto entry = parse(text);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->string(QStringLiteral("Name")), QStringLiteral("App"));
        // Asking for de_DE must still fall back to the plain Name, so no malformed bracket was
        // read as a de translation.
        EXPECT_EQ(entry->localeString(QStringLiteral("Name"), QStringLiteral("de_DE")), QStringLiteral("App"));
        // Even with a key=value shape, the underscore key must not be stored.
        EXPECT_EQ(entry->string(QStringLiteral("Startup_Notify")), QString());
    }
}

TEST(DesktopEntry, ReadsStringValues)
{
    struct Case {
        const char* name;
        std::string_view bytes;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        { "comments and blanks before the group", "# c\n\n[Desktop Entry]\nName=App\n"sv, "Name", "App" },
        { "CRLF line endings", "[Desktop Entry]\r\nName=App\r\nType=Application\r\n"sv, "Name", "App" },
        { "byte order mark", "\xEF\xBB\xBF[Desktop Entry]\nName=App\n"sv, "Name", "App" },
        { "no newline at the end", "[Desktop Entry]\nName=App"sv, "Name", "App" },
        { "blanks around the equals sign", "[Desktop Entry]\nName \t=  App\n"sv, "Name", "App" },
        { "indented key", "[Desktop Entry]\n  Name=App\n"sv, "Name", "App" },
        { "trailing blanks are kept", "[Desktop Entry]\nName=App  \n"sv, "Name", "App  " },
        { "group header with trailing blanks", "[Desktop Entry]  \nName=App\n"sv, "Name", "App" },
        { "value holding an equals sign", "[Desktop Entry]\nExec=env A=b app\n"sv, "Exec", "env A=b app" },
        { "commented-out key", "[Desktop Entry]\n#Name=Wrong\nName=App\n"sv, "Name", "App" },
        { "UTF-8 text",
            "[Desktop Entry]\nName=Gr\xC3\xBC\xC3\x9F"
            "e \xE6\x97\xA5\n"sv,
            "Name",
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE6\x97\xA5" },
        { "escapes", "[Desktop Entry]\nComment=a\\sb\\nc\\td\\re\\\\f\n"sv, "Comment", "a b\nc\td\re\\f" },
        { "leading space through \\s", "[Desktop Entry]\nName=\\sApp\n"sv, "Name", " App" },
        { "escaped backslash before s", "[Desktop Entry]\nComment=a\\\\sb\n"sv, "Comment", "a\\sb" },
        { "unknown escape kept", "[Desktop Entry]\nComment=a\\qb\n"sv, "Comment", "a\\qb" },
        { "escaped semicolon kept in a string", "[Desktop Entry]\nComment=a\\;b\n"sv, "Comment", "a\\;b" },
        { "trailing backslash kept", "[Desktop Entry]\nComment=ab\\\n"sv, "Comment", "ab\\" },
        { "empty value", "[Desktop Entry]\nIcon=\n"sv, "Icon", "" },
        { "missing key", "[Desktop Entry]\nName=App\n"sv, "Icon", "" },
        { "keys are case-sensitive", "[Desktop Entry]\nname=lower\nName=Upper\n"sv, "Name", "Upper" },
        { "first of two equal keys wins", "[Desktop Entry]\nName=First\nName=Second\n"sv, "Name", "First" },
        { "repeated group is ignored",
            "[Desktop Entry]\nName=First\n[X-Other]\nA=1\n[Desktop Entry]\nName=Second\nIcon=late\n"sv, "Name",
            "First" },
        { "nothing taken from a repeated group", "[Desktop Entry]\nName=First\n[Desktop Entry]\nIcon=late\n"sv, "Icon",
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = parse(c.bytes);
        ASSERT_TRUE(entry.has_value());
        // Keys are built with fromLatin1 because every key in the table is plain ASCII.
        EXPECT_EQ(entry->string(QString::fromLatin1(c.key)).toStdString(), std::string(c.expected));
    }
}

// string() returns an empty result both for an empty value and for a missing key, so contains is
// what tells the two apart.
TEST(DesktopEntry, TellsAnEmptyValueFromAMissingKey)
{
    const auto entry = parse("[Desktop Entry]\nIcon=\n"sv);
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->contains(QStringLiteral("Icon")));
    EXPECT_FALSE(entry->contains(QStringLiteral("Exec")));
}

TEST(DesktopEntry, PicksTheLocalisedValueInMatchingOrder)
{
    // The table removes the best match one step at a time. For de_DE.UTF-8@euro the encoding is
    // dropped, leaving language de, country DE and modifier euro. Keys are then tried as
    // de_DE@euro, de_DE, de@euro, de, and finally the unlocalised Name.
    const std::string_view all = "Name=C\nName[de]=de\nName[de@euro]=de@euro\nName[de_DE]=de_DE\n"
                                 "Name[de_DE@euro]=de_DE@euro\n"sv;
    struct Case {
        const char* name;
        std::string_view keys;
        const char* locale;
        const char* expected;
    };
    // A locale without a country or modifier never matches keys that have one, and another country
    // falls back to the language. The encoding is ignored on both sides. An empty locale, C or a
    // locale without a language gets the unlocalised value, and case matters. With no unlocalised
    // key and no match the result is empty. Of two keys that reduce to the same locale, the first
    // wins.
    const Case cases[] = {
        { "country and modifier first", all, "de_DE.UTF-8@euro", "de_DE@euro" },
        { "then country", "Name=C\nName[de]=de\nName[de@euro]=de@euro\nName[de_DE]=de_DE\n"sv, "de_DE.UTF-8@euro",
            "de_DE" },
        { "then modifier", "Name=C\nName[de]=de\nName[de@euro]=de@euro\n"sv, "de_DE@euro", "de@euro" },
        { "then language", "Name=C\nName[de]=de\nName[fr]=fr\n"sv, "de_DE.UTF-8@euro", "de" },
        { "then unlocalised", "Name=C\nName[fr]=fr\n"sv, "de_DE.UTF-8@euro", "C" },
        { "no modifier in locale skips keys with one", "Name=C\nName[de_DE@euro]=x\nName[de@euro]=y\n"sv, "de_DE.UTF-8",
            "C" },
        { "no country in locale skips keys with one", "Name=C\nName[de_DE]=x\n"sv, "de", "C" },
        { "other country falls back to language", "Name=C\nName[de_DE]=x\nName[de]=de\n"sv, "de_AT", "de" },
        { "language and modifier", "Name=C\nName[sr]=sr\nName[sr@latin]=latin\n"sv, "sr@latin", "latin" },
        { "encoding in the key is ignored", "Name=C\nName[de_DE.UTF-8]=de_DE\n"sv, "de_DE", "de_DE" },
        { "encoding and modifier in the key", "Name=C\nName[sr_RS.UTF-8@latin]=x\n"sv, "sr_RS@latin", "x" },
        { "empty locale", all, "", "C" },
        { "C locale", all, "C.UTF-8", "C" },
        { "locale without language", all, "_DE@euro", "C" },
        { "locale case matters", all, "DE", "C" },
        { "only a translation", "Name[de]=de\n"sv, "fr_FR", "" },
        { "first of two equal localised keys wins", "Name=C\nName[de]=one\nName[de.UTF-8]=two\n"sv, "de", "one" },
        { "escapes in a translation", "Name=C\nName[de]=a\\sb\n"sv, "de", "a b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The group header is prefixed here so each case lists only its Name keys.
        const auto entry = parse("[Desktop Entry]\n" + std::string(c.keys));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->localeString(QStringLiteral("Name"), QString::fromLatin1(c.locale)).toStdString(),
            std::string(c.expected));
    }
}

TEST(DesktopEntry, ProcessLocalePrefersLcAllThenLcMessagesThenLang)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first nonempty variable wins, and an empty value counts as unset, as the third row
    // shows. With all three unset the result is an empty string.
    const Case cases[] = {
        { "de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8" },
        { nullptr, "fr_FR.UTF-8@euro", "it_IT.UTF-8", "fr_FR.UTF-8@euro" },
        { "", "", "it_IT.UTF-8", "it_IT.UTF-8" },
        { nullptr, nullptr, nullptr, "" },
    };
    for (const Case& c : cases) {
        // The expected value serves as the trace label because it differs in every row.
        SCOPED_TRACE(c.expected);
        // The variables are restored when this object is destroyed at the end of each iteration,
        // before the next row sets its own.
        const LocaleEnvironment environment(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(DesktopEntry::processLocale().toStdString(), std::string(c.expected));
    }
}

TEST(DesktopEntry, ReadsBooleans)
{
    struct Case {
        std::string_view line;
        std::optional<bool> expected;
    };
    // Only the exact lowercase words true and false count, with trailing blanks trimmed. Other
    // spellings, digits, an empty value or a missing key all give nullopt.
    const Case cases[] = {
        { "Terminal=true"sv, true },
        { "Terminal=false"sv, false },
        { "Terminal=true \t"sv, true },
        { "Terminal = false"sv, false },
        { "Terminal=True"sv, std::nullopt },
        { "Terminal=1"sv, std::nullopt },
        { "Terminal=yes"sv, std::nullopt },
        { "Terminal=truex"sv, std::nullopt },
        { "Terminal="sv, std::nullopt },
        { "Other=true"sv, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const auto entry = parse("[Desktop Entry]\n" + std::string(c.line) + "\n");
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->boolean(QStringLiteral("Terminal")), c.expected);
    }
}

TEST(DesktopEntry, SplitsStringLists)
{
    struct Case {
        std::string_view line;
        std::vector<std::string> expected;
    };
    // Items split on unescaped semicolons and one trailing semicolon is dropped. So "A;;" gives A
    // and one empty item, ";" gives one empty item, and an empty value gives an empty list. \;
    // keeps a semicolon inside an item, \\; is a backslash followed by a separator, and a lone
    // final backslash stays.
    const Case cases[] = {
        { "Categories=A;B;C;"sv, { "A", "B", "C" } },
        { "Categories=A;B;C"sv, { "A", "B", "C" } },
        { "Categories=A;;"sv, { "A", "" } },
        { "Categories=;"sv, { "" } },
        { "Categories="sv, {} },
        { "Categories=a\\;b;c;"sv, { "a;b", "c" } },
        { "Categories=a\\\\;b;"sv, { "a\\", "b" } },
        { "Categories=\\sa\\tb;c d;"sv, { " a\tb", "c d" } },
        { "Categories=a\\"sv, { "a\\" } },
        { "Other=A;"sv, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const auto entry = parse("[Desktop Entry]\n" + std::string(c.line) + "\n");
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(toStd(entry->stringList(QStringLiteral("Categories"))), c.expected);
    }
}

TEST(DesktopEntry, ReadsTheFieldsOfAnApplication)
{
    // Each accessor reads one fixed key from the fixture. name, genericName and icon take a locale
    // in the same form processLocale returns. The other accessors are plain strings, lists or
    // booleans.
    const auto entry = DesktopEntry::fromFile(fixture);
    ASSERT_TRUE(entry.has_value());
    // path() gives back the exact path that was passed in.
    EXPECT_EQ(entry->path(), fixture);
    EXPECT_EQ(entry->type(), QStringLiteral("Application"));
    EXPECT_EQ(entry->name(QStringLiteral("de_DE.UTF-8")), QStringLiteral("Beispiel-Editor"));
    EXPECT_EQ(entry->name(QStringLiteral("fr_FR")), QString::fromUtf8("Éditeur d’exemple"));
    EXPECT_EQ(entry->name(QStringLiteral("it")), QStringLiteral("Example Editor"));
    EXPECT_EQ(entry->genericName(QStringLiteral("de")), QStringLiteral("Texteditor"));
    EXPECT_EQ(entry->icon(QStringLiteral("de")), QStringLiteral("org.example.Editor"));
    EXPECT_EQ(entry->exec(), QStringLiteral("example-editor --new-instance %F"));
    EXPECT_EQ(entry->tryExec(), QStringLiteral("example-editor"));
    EXPECT_EQ(entry->workingDirectory(), QStringLiteral("/srv/work"));
    EXPECT_EQ(entry->startupWmClass(), QStringLiteral("ExampleEditor"));
    EXPECT_TRUE(entry->dbusActivatable());
    EXPECT_EQ(toStd(entry->onlyShowIn()), (std::vector<std::string> { "GNOME", "XFCE" }));
    EXPECT_EQ(toStd(entry->notShowIn()), (std::vector<std::string> { "KDE" }));
    EXPECT_EQ(toStd(entry->categories()), (std::vector<std::string> { "Utility", "TextEditor", "Development" }));
    EXPECT_EQ(toStd(entry->mimeTypes()), (std::vector<std::string> { "text/plain", "text/x-c++src" }));
}

TEST(DesktopEntry, BooleanFieldsFollowTheirKeysAndDefaultToFalse)
{
    struct Case {
        const char* key;
        // A member-function pointer lets one loop cover all four accessors with the same three
        // inputs.
        bool (DesktopEntry::*field)() const;
    };
    const Case cases[] = {
        { "Terminal", &DesktopEntry::terminal },
        { "NoDisplay", &DesktopEntry::noDisplay },
        { "Hidden", &DesktopEntry::hidden },
        { "DBusActivatable", &DesktopEntry::dbusActivatable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto set = parse("[Desktop Entry]\n" + std::string(c.key) + "=true\n");
        const auto invalid = parse("[Desktop Entry]\n" + std::string(c.key) + "=maybe\n");
        const auto missing = parse("[Desktop Entry]\nName=App\n");
        ASSERT_TRUE(set && invalid && missing);
        // Each accessor is true only for the value true. An unparsable value and a missing key
        // both collapse to false.
        EXPECT_TRUE(((*set).*c.field)());
        EXPECT_FALSE(((*invalid).*c.field)());
        EXPECT_FALSE(((*missing).*c.field)());
    }
}

TEST(DesktopEntry, ListsActionsInTheOrderOfTheActionsKey)
{
    struct Case {
        const char* locale;
        std::vector<std::string> expected;
    };
    // de_CH has no key of its own in these expectations, so it receives the de translations, while
    // C gets the unlocalised ones. An action without an icon yields an empty icon field.
    const Case cases[] = {
        { "de_CH",
            { "new-window|Neues Fenster||example-editor --new-window",
                "new-private-window|Neues privates Fenster|org.example.Editor-private|example-editor --private" } },
        { "C",
            { "new-window|New Window||example-editor --new-window",
                "new-private-window|New Private Window|org.example.Editor-private|example-editor --private" } },
    };
    // The entry is parsed once, and both locales query the same object.
    const auto entry = DesktopEntry::fromFile(fixture);
    ASSERT_TRUE(entry.has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The result follows the order of the Actions key, and the fixture's unlisted action group
        // never appears in it.
        EXPECT_EQ(describe(entry->actions(QString::fromLatin1(c.locale))), c.expected);
    }
}

TEST(DesktopEntry, GivesAnyGroupByItsExactName)
{
    const auto entry = DesktopEntry::fromFile(fixture);
    ASSERT_TRUE(entry.has_value());
    // The group lookup also reaches groups that the Actions key does not list.
    const auto unlisted = entry->group(QStringLiteral("Desktop Action unlisted"));
    ASSERT_TRUE(unlisted.has_value());
    EXPECT_EQ(unlisted->name(), QStringLiteral("Desktop Action unlisted"));
    EXPECT_EQ(unlisted->string(QStringLiteral("Exec")), QStringLiteral("example-editor --unlisted"));
    EXPECT_EQ(
        entry->group(QStringLiteral("Desktop Entry"))->string(QStringLiteral("Type")), QStringLiteral("Application"));
    // Group names match case-sensitively, and an unknown name gives nullopt.
    EXPECT_FALSE(entry->group(QStringLiteral("desktop action unlisted")).has_value());
    EXPECT_FALSE(entry->group(QStringLiteral("X-Missing")).has_value());
}

// Only regular files of at most 1 MiB: a FIFO once blocked a scan for good, and a 3.8 MB entry
// cost 90 MB.
TEST(DesktopEntry, RejectsFilesThatCannotBeRead)
{
    // The temporary directory and every hostile file in it are removed when the test ends.
    const QTemporaryDir dir;
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=App\nExec=app\n";
    const QString path = dir.filePath("app.desktop");
    ASSERT_TRUE(HostileFiles::writeFile(path, entry));
    ASSERT_TRUE(HostileFiles::makeFifo(dir.filePath("fifo.desktop")));
    // A link whose target is a FIFO must be rejected as well, so the file type is judged by what
    // the link points to.
    ASSERT_TRUE(HostileFiles::makeLinkToFifo(dir.filePath("link.desktop"), dir.filePath("other-fifo")));
    // The two sizes sit on either side of the 1 MiB limit, so a file of exactly the limit still
    // loads.
    ASSERT_TRUE(HostileFiles::writeOversized(dir.filePath("at-cap.desktop"), entry, 1024 * 1024));
    ASSERT_TRUE(HostileFiles::writeOversized(dir.filePath("huge.desktop"), entry, 1024 * 1024 + 1));
    // A directory with a .desktop name must be refused like any other non-regular file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.desktop"));

    const struct {
        const char* name;
        bool read;
    } cases[] = {
        { "app.desktop", true },
        { "at-cap.desktop", true },
        { "fifo.desktop", false },
        { "link.desktop", false },
        { "huge.desktop", false },
        { "folder.desktop", false },
        { "missing.desktop", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = DesktopEntry::fromFile(dir.filePath(QString::fromLatin1(c.name)));
        // ASSERT stops at the first mismatch, so a wrongly accepted file is not examined further.
        ASSERT_EQ(read.has_value(), c.read);
        if (read) {
            // Only the readable files reach this check, and the name is asked for with no locale.
            EXPECT_EQ(read->name(), "App");
        }
    }
}
