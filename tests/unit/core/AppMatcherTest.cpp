/*
 * Pins down how AppMatcher turns the facts known about a window into one desktop entry id, or into
 * the prefix "wmclass:" followed by a fallback name when no entry fits. A matcher is built from
 * AppCandidate entries whose order in the list counts as precedence, and match() is asked about a
 * WindowIdentity. Each test hands a candidate list and its cases to expectMatches, which builds
 * one matcher and checks every case against it. Together the cases fix which kind of evidence
 * outranks which, and how ties and ambiguity are settled.
 */
#include "core/services/AppMatcher.h"

#include <gtest/gtest.h>

namespace {

// A desktop as found on real systems, in the precedence order the entry scan would give.
const QList<AppCandidate> installedApps = {
    { "org.gnome.Nautilus", {}, {}, { "nautilus", "--new-window", "%U" } },
    { "org.gnome.Epiphany", {}, {}, { "epiphany", "%U" } },
    { "org.gnome.Epiphany.WebApp_3f2c", "org.gnome.Epiphany.WebApp_3f2c", {},
        { "epiphany", "--application-mode", "--profile=/home/ann/.local/share/org.gnome.Epiphany.WebApp_3f2c" } },
    { "org.kde.dolphin", {}, {}, { "dolphin", "%u" } },
    { "org.kde.kwrite", {}, {}, { "kwrite", "%U" } },
    { "org.gnome.Calendar", {}, {}, { "gnome-calendar" } },
    { "org.kde.merkuro.calendar", {}, {}, { "merkuro-calendar" } },
    { "google-chrome", "Google-chrome", {}, { "/usr/bin/google-chrome-stable", "%U" } },
    { "chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default", "crx_cinhimbnkkaeohfgghhklpknlkffjgod", {},
        { "/opt/google/chrome/google-chrome", "--profile-directory=Default",
            "--app-id=cinhimbnkkaeohfgghhklpknlkffjgod" } },
    { "code", "Code", {}, { "/usr/share/code/code", "--unity-launch", "%F" } },
    { "code-url-handler", "Code", {}, { "/usr/share/code/code", "--open-url", "--", "%U" } },
    { "discord", "discord", {}, { "/usr/share/discord/Discord" } },
    { "libreoffice-startcenter", "libreoffice-startcenter", {}, { "libreoffice", "%U" } },
    { "libreoffice-writer", "libreoffice-writer", {}, { "libreoffice", "--writer", "%U" } },
    { "libreoffice-calc", "libreoffice-calc", {}, { "libreoffice", "--calc", "%U" } },
    { "firefox", "firefox", {}, { "/usr/lib/firefox/firefox", "%u" } },
    { "org.mozilla.firefox", {}, {},
        { "/usr/bin/flatpak", "run", "--branch=stable", "--command=firefox", "org.mozilla.firefox", "@@u", "%u",
            "@@" } },
    { "com.spotify.Client", {}, {},
        { "/usr/bin/flatpak", "run", "--branch=stable", "--command=spotify", "com.spotify.Client", "@@u", "%U",
            "@@" } },
    { "firefox_firefox", {}, {},
        { "env", "BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop",
            "/snap/bin/firefox", "%U" } },
    { "md.obsidian.Obsidian", {}, {}, { "/usr/bin/flatpak", "run", "md.obsidian.Obsidian" } },
    { "appimagekit_4d1c-obsidian", {}, {}, { "/home/ann/Applications/Obsidian-1.4.16.AppImage", "%U" } },
    { "kde4-okular", {}, {}, { "okular", "%U" } },
    { "gimp", {}, {}, { "gimp-2.10", "%U" } },
    { "debian-xterm", {}, "xterm", { "xterm" } },
    { "htop", {}, "htop", { "htop" } },
    { "steam", {}, {}, { "/usr/games/steam", "%U" } },
    { "Portal 2", {}, {}, { "steam", "steam://rungameid/620" } },
    { "Hades", "steam_app_1145360", {}, { "steam", "steam://rungameid/1145360" } },
    { "tor-browser", {}, {}, { "/opt/tor-browser/start-tor-browser" } },
    { "hplip", {}, {}, { "hp-toolbox" } },
    { "python3.11", {}, {}, { "/usr/bin/python3.11" } },
    { "signal-desktop", {}, {}, { "electron25", "/usr/lib/signal-desktop/app.asar", "%U" } },
    { "element-desktop", {}, {}, { "electron25", "/usr/lib/element/app.asar", "%U" } },
};

// One expectation: name labels a failure, window holds only the fields the case sets, and expected
// is an entry id or a "wmclass:" fallback.
struct Case {
    const char* name;
    WindowIdentity window;
    QString expected;
};

// Builds the matcher once per call, so every case in the list runs against the same candidates.
// Both sides are turned into std::string, so a mismatch prints as readable text with the case name
// attached.
void expectMatches(const QList<AppCandidate>& candidates, std::initializer_list<Case> cases)
{
    const AppMatcher matcher(candidates);
    for (const Case& c : cases)
        EXPECT_EQ(matcher.match(c.window).toStdString(), c.expected.toStdString()) << c.name;
}

} // namespace

// Names the window declares for its entry outrank WM_CLASS: a toolkit application id, a desktop
// file name with or without its ".desktop" suffix, or a full desktop file path. A file in a
// subfolder below the applications folder takes that subfolder as a prefix joined by a hyphen. A
// declared name that no candidate has is skipped, and the class decides instead.
TEST(AppMatcher, WindowPropertiesNameTheEntry)
{
    expectMatches(installedApps,
        {
            { "GTK application id",
                { .wmInstance = "nautilus", .wmClass = "Org.gnome.Nautilus", .gtkApplicationId = "org.gnome.Nautilus" },
                "org.gnome.Nautilus" },
            { "GTK id of a web app beats the class that names the browser",
                { .wmInstance = "epiphany",
                    .wmClass = "Epiphany",
                    .gtkApplicationId = "org.gnome.Epiphany.WebApp_3f2c" },
                "org.gnome.Epiphany.WebApp_3f2c" },
            { "KDE desktop file beats WM_CLASS",
                { .wmInstance = "kate", .wmClass = "kate", .kdeDesktopFile = "org.kde.kwrite" }, "org.kde.kwrite" },
            { "KDE desktop file given with its suffix",
                { .wmInstance = "x", .wmClass = "X", .kdeDesktopFile = "org.kde.dolphin.desktop" }, "org.kde.dolphin" },
            { "BAMF full path in a subfolder",
                { .wmInstance = "okular",
                    .wmClass = "Okular",
                    .bamfDesktopFile = "/usr/share/applications/kde4/okular.desktop" },
                "kde4-okular" },
            { "BAMF plain path",
                { .wmInstance = "gimp-2.10",
                    .wmClass = "Gimp-2.10",
                    .bamfDesktopFile = "/usr/share/applications/gimp.desktop" },
                "gimp" },
            { "a property naming nothing installed is passed over",
                { .wmInstance = "discord", .wmClass = "discord", .gtkApplicationId = "com.example.NotInstalled" },
                "discord" },
        });
}

// Sandbox identity comes before WM_CLASS, even when the class names another installed entry. A
// sandbox app id is taken as the entry id, a snap hint path is reduced to its file name without
// the suffix, and an AppImage path picks the entry whose Exec runs that exact file. The first case
// shows the exact app id deciding where two installed ids share their last part.
TEST(AppMatcher, SandboxIdentityBeatsWmClass)
{
    expectMatches(installedApps,
        {
            { "flatpak app id with the shared last part of a reverse-DNS id",
                { .wmInstance = "gnome-calendar", .wmClass = "Gnome-calendar", .flatpakAppId = "org.gnome.Calendar" },
                "org.gnome.Calendar" },
            { "flatpak app id", { .wmInstance = "spotify", .wmClass = "Spotify", .flatpakAppId = "com.spotify.Client" },
                "com.spotify.Client" },
            { "flatpak beats the class that names the distribution's package",
                { .wmInstance = "Navigator", .wmClass = "firefox", .flatpakAppId = "org.mozilla.firefox" },
                "org.mozilla.firefox" },
            { "snap hint",
                { .wmInstance = "Navigator",
                    .wmClass = "firefox",
                    .snapDesktopHint = "/var/lib/snapd/desktop/applications/firefox_firefox.desktop" },
                "firefox_firefox" },
            { "the integrated AppImage, not the flatpak of the same app",
                { .wmInstance = "obsidian",
                    .wmClass = "obsidian",
                    .appImagePath = "/home/ann/Applications/Obsidian-1.4.16.AppImage" },
                "appimagekit_4d1c-obsidian" },
            { "an AppImage with no entry falls through to WM_CLASS",
                { .wmInstance = "obsidian", .wmClass = "obsidian", .appImagePath = "/tmp/Other.AppImage" },
                "md.obsidian.Obsidian" },
        });
}

// StartupWMClass is compared without regard to case, first with the instance and then with the
// class. That order lets a browser web app whose instance equals its entry's StartupWMClass win
// over the browser that the class names. When two entries share a StartupWMClass the earlier one
// in the list wins, and a suite whose instance matches no entry is settled by its class.
TEST(AppMatcher, StartupWmClassMatchesInstanceBeforeClassIgnoringCase)
{
    expectMatches(installedApps,
        {
            { "Chrome: class differs from the id only in case",
                { .wmInstance = "google-chrome",
                    .wmClass = "Google-chrome",
                    .executablePath = "/opt/google/chrome/chrome" },
                "google-chrome" },
            { "Chrome web app: instance names the app, class the browser",
                { .wmInstance = "crx_cinhimbnkkaeohfgghhklpknlkffjgod",
                    .wmClass = "Google-chrome",
                    .executablePath = "/opt/google/chrome/chrome" },
                "chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default" },
            { "Electron class shared by two entries: the earlier one", { .wmInstance = "code", .wmClass = "Code" },
                "code" },
            { "LibreOffice: instance is the suite, class the component",
                { .wmInstance = "libreoffice", .wmClass = "libreoffice-writer" }, "libreoffice-writer" },
            { "Steam game the user gave a StartupWMClass",
                { .wmInstance = "steam_app_1145360", .wmClass = "steam_app_1145360" }, "Hades" },
            { "StartupWMClass beats an id equal to the instance", { .wmInstance = "discord", .wmClass = "Code" },
                "discord" },
        });
}

// When no StartupWMClass fits, the desktop id is compared with the instance and then with the
// class, the class also lower-cased and with spaces turned into hyphens, so a class of two
// capitalised words joined by a space reaches an id of both words in lower case joined by a
// hyphen. Last comes the final dot-separated part of a reverse-DNS id, used only when a single
// entry ends in it: two ids ending in the same word leave the window unmatched.
TEST(AppMatcher, DesktopIdMatchesInstanceThenClass)
{
    expectMatches(installedApps,
        {
            { "instance equals the id", { .wmInstance = "discord", .wmClass = "Discord" }, "discord" },
            { "instance before class", { .wmInstance = "steam", .wmClass = "gimp" }, "steam" },
            { "class when the instance names nothing", { .wmInstance = "gimp-2.10", .wmClass = "gimp" }, "gimp" },
            { "class lower-cased", { .wmInstance = "Mail", .wmClass = "Steam" }, "steam" },
            { "spaces become hyphens", { .wmInstance = "Navigator", .wmClass = "Tor Browser" }, "tor-browser" },
            { "last part of a reverse-DNS id", { .wmInstance = "nautilus", .wmClass = "Nautilus" },
                "org.gnome.Nautilus" },
            { "flatpak Obsidian by the last part of its id", { .wmInstance = "obsidian", .wmClass = "obsidian" },
                "md.obsidian.Obsidian" },
            { "a last part two vendors share names neither", { .wmInstance = "calendar", .wmClass = "Calendar" },
                "wmclass:Calendar" },
            { "the window's own name beats the terminal program that drew it",
                { .wmInstance = "htop",
                    .wmClass = "XTerm",
                    .executablePath = "/usr/bin/xterm",
                    .commandLine = { "xterm", "-name", "htop", "-e", "htop" } },
                "htop" },
        });
}

// Matching by the running program compares the executable with the third candidate field and with
// Exec. A terminal whose command line runs another program stays the terminal, since the later
// arguments are not looked at. When the executable is an interpreter, the script named in the
// command line is matched against Exec instead; a bare interpreter matches nothing, not even the
// entry that runs that very interpreter.
TEST(AppMatcher, RunningProgramMatchesTryExecOrExec)
{
    expectMatches(installedApps,
        {
            { "terminal running another program stays the terminal",
                { .wmInstance = "xterm",
                    .wmClass = "XTerm",
                    .executablePath = "/usr/bin/xterm",
                    .commandLine = { "xterm", "-e", "htop" } },
                "debian-xterm" },
            { "Python script run by the interpreter",
                { .wmInstance = "hp-toolbox",
                    .wmClass = "Hp-toolbox",
                    .executablePath = "/usr/bin/python3.11",
                    .commandLine = { "/usr/bin/python3", "-O", "/usr/bin/hp-toolbox" } },
                "hplip" },
            { "bare interpreter never matches the interpreter's own entry",
                { .wmInstance = "plot",
                    .wmClass = "Tk",
                    .executablePath = "/usr/bin/python3.11",
                    .commandLine = { "python3" } },
                "wmclass:Tk" },
            { "shared Electron runtime: the app.asar path tells the apps apart",
                { .wmInstance = "electron",
                    .wmClass = "Electron",
                    .executablePath = "/usr/lib/electron25/electron",
                    .commandLine = { "/usr/lib/electron25/electron", "/usr/lib/signal-desktop/app.asar" } },
                "signal-desktop" },
            { "an app.asar file name alone is ambiguous",
                { .wmInstance = "electron",
                    .wmClass = "Electron",
                    .executablePath = "/usr/lib/electron25/electron",
                    .commandLine = { "/usr/lib/electron25/electron", "/opt/other/app.asar" } },
                "wmclass:Electron" },
            { "a program several entries run picks none of them",
                { .wmInstance = "soffice",
                    .wmClass = "Soffice",
                    .executablePath = "/usr/lib/libreoffice/program/soffice.bin",
                    .commandLine = { "libreoffice", "--calc" } },
                "wmclass:Soffice" },
            { "a full path still matches when game entries share the program's name",
                { .wmInstance = "x", .wmClass = "X", .executablePath = "/usr/games/steam" }, "steam" },
            { "snap entry run through env",
                { .wmInstance = "x", .wmClass = "X", .executablePath = "/snap/bin/firefox" }, "firefox_firefox" },
        });
}

// A transient parent's application, when not empty, is taken as it is, ahead of the window's own
// toolkit id, and even when it is a "wmclass:" fallback, so a dialog stays with an unmatched
// owner. The group leader's application counts only when the window's own facts match nothing, and
// a leader that itself fell back to "wmclass:" is not adopted.
TEST(AppMatcher, RelatedWindowsShareTheirApplication)
{
    expectMatches(installedApps,
        {
            { "a dialog takes its parent's application over its own evidence",
                { .wmInstance = "discord",
                    .wmClass = "discord",
                    .gtkApplicationId = "org.gnome.Nautilus",
                    .transientParentApp = "code" },
                "code" },
            { "a game's dialog stays with the unmatched game, not Steam",
                { .wmInstance = "steam", .wmClass = "Steam", .transientParentApp = "wmclass:steam_app_620" },
                "wmclass:steam_app_620" },
            { "an empty parent application is ignored",
                { .wmInstance = "discord", .wmClass = "discord", .transientParentApp = "" }, "discord" },
            { "the group leader's application when nothing else matched",
                { .wmInstance = "gimp-splash", .wmClass = "Gimp-splash", .groupLeaderApp = "gimp" }, "gimp" },
            { "the window's own WM_CLASS beats its group leader",
                { .wmInstance = "discord", .wmClass = "discord", .groupLeaderApp = "gimp" }, "discord" },
            { "an unmatched group leader adds nothing",
                { .wmInstance = "toolbox", .wmClass = "Toolbox", .groupLeaderApp = "wmclass:Gimp" },
                "wmclass:Toolbox" },
        });
}

// The fallback name is the class, else the instance, else the executable's file name. When the
// executable is an interpreter, the script's file name from the command line is used instead. With
// nothing known, the result is the prefix alone.
TEST(AppMatcher, UnmatchedWindowsAreNamedByWmClass)
{
    expectMatches(installedApps,
        {
            { "class", { .wmInstance = "xeyes", .wmClass = "XEyes" }, "wmclass:XEyes" },
            { "instance when the class is empty", { .wmInstance = "xeyes" }, "wmclass:xeyes" },
            { "program file name when WM_CLASS is empty", { .executablePath = "/usr/bin/xev" }, "wmclass:xev" },
            { "script, not interpreter, when WM_CLASS is empty",
                { .executablePath = "/usr/bin/python3", .commandLine = { "python3", "/home/ann/bin/tool.py" } },
                "wmclass:tool.py" },
            { "nothing known at all", {}, "wmclass:" },
        });
}

// An entry with an empty id is never returned, even when its StartupWMClass fits. Of two entries
// with one id only the first counts, so the second entry's class finds nothing while the first
// entry's class still does.
TEST(AppMatcher, EmptyOrDuplicateCandidatesAreHarmless)
{
    expectMatches({ { "", "Anything", {}, { "anything" } }, { "first", "Shared", {}, { "/usr/bin/tool" } },
                      { "first", "Other", {}, { "/usr/bin/other" } } },
        {
            { "an entry without an id is never matched", { .wmInstance = "anything", .wmClass = "Anything" },
                "wmclass:Anything" },
            { "a repeated id keeps its first entry", { .wmInstance = "x", .wmClass = "Other" }, "wmclass:Other" },
            { "the first entry's facts still match", { .wmInstance = "x", .wmClass = "Shared" }, "first" },
        });
    // With no candidates at all, every window falls back, here to its class.
    expectMatches({}, { { "no entries installed", { .wmInstance = "code", .wmClass = "Code" }, "wmclass:Code" } });
}

// Cases seen on real desktops where the order of the rules decides.
TEST(AppMatcher, ExactCaseStartupWmClassDecidesBeforeAnythingLooser)
{
    // Candidates in the order an entry scan would give them. The user's terminal entry shares its
    // program with the system terminal entries and differs only in its StartupWMClass and
    // isUserEntry.
    const QList<AppCandidate> desktop = {
        { "debian-xterm", "XTerm", {}, { "xterm" } },
        { "debian-uxterm", "UXTerm", {}, { "uxterm" } },
        { .desktopId = "myterm",
            .startupWmClass = "MyTerm",
            .exec = { "xterm", "-class", "MyTerm" },
            .isUserEntry = true },
        { "google-chrome", {}, {}, { "/usr/bin/google-chrome-stable", "%U" } },
        { "chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default", "crx_cinhimbnkkaeohfgghhklpknlkffjgod", {},
            { "/opt/google/chrome/google-chrome", "--app-id=cinhimbnkkaeohfgghhklpknlkffjgod" } },
        { "com.google.Chrome.flextop.chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default",
            "crx_cinhimbnkkaeohfgghhklpknlkffjgod", {},
            { "/usr/bin/flatpak", "run", "--command=/app/bin/chrome", "com.google.Chrome",
                "--app-id=cinhimbnkkaeohfgghhklpknlkffjgod" } },
        { "com.google.Chrome", {}, {}, { "/usr/bin/flatpak", "run", "com.google.Chrome" } },
        { "chromium", {}, {}, { "chromium", "%U" } },
        { "chrome-mjoklplbddabcmpepnokjaffbmgbkkgg-Default", "crx_mjoklplbddabcmpepnokjaffbmgbkkgg", {},
            { "/usr/bin/chromium", "--app-id=mjoklplbddabcmpepnokjaffbmgbkkgg" } },
        { "code", "Code", {}, { "/usr/share/code/code", "%F" } },
        { "jetbrains-idea", "jetbrains-idea", {}, { "/opt/idea/bin/idea.sh", "%f" } },
        { "sun-awt-X11-XFramePeer", "sun-awt-X11-XFramePeer", {}, { "java", "-jar", "/opt/old/old.jar" } },
        { "libreoffice-startcenter", "libreoffice-startcenter", {}, { "libreoffice", "%U" } },
        { "libreoffice-writer", "libreoffice-writer", {}, { "libreoffice", "--writer", "%U" } },
        { "libreoffice-calc", "libreoffice-calc", {}, { "libreoffice", "--calc", "%U" } },
        { "wine-Programs-Notepad++-Notepad++", "notepad++.exe", {},
            { "env", "WINEPREFIX=/home/ann/.wine", "wine", "C:\\\\Program Files\\\\Notepad++\\\\notepad++.exe" } },
        { "steam", {}, {}, { "/usr/games/steam", "%U" } },
        { "Dota 2", {}, {}, { "steam", "steam://rungameid/570" } },
        { "Hades", "steam_app_1145360", {}, { "steam", "steam://rungameid/1145360" } },
        { "org.gnome.Nautilus", {}, {}, { "nautilus", "--new-window", "%U" } },
        { "firefox", "firefox", {}, { "/usr/lib/firefox/firefox", "%u" } },
        { "firefox-esr", "Firefox-esr", {}, { "/usr/lib/firefox-esr/firefox-esr", "%u" } },
        { "org.mozilla.firefox", {}, {}, { "/usr/bin/flatpak", "run", "org.mozilla.firefox" } },
        { "org.example.reader", {}, {}, { "example-reader" } },
        { "debian-reader", {}, {}, { "reader" } },
    };
    // A StartupWMClass equal to the class in its exact case is settled before looser rules. For
    // example, instance "xterm" with class "UXTerm" reaches the entry claiming "UXTerm", not the
    // one claiming "XTerm" that the instance would fit without regard to case. A sandbox app id
    // narrows a web app to the entry launched through that sandbox.
    expectMatches(desktop,
        {
            { "xterm -class MyTerm: the user's entry claims the class in its case",
                { .wmInstance = "xterm", .wmClass = "MyTerm", .executablePath = "/usr/bin/xterm" }, "myterm" },
            { "uxterm: instance xterm, class UXTerm", { .wmInstance = "xterm", .wmClass = "UXTerm" }, "debian-uxterm" },
            { "plain xterm", { .wmInstance = "xterm", .wmClass = "XTerm" }, "debian-xterm" },
            { "Chrome web app", { .wmInstance = "crx_cinhimbnkkaeohfgghhklpknlkffjgod", .wmClass = "Google-chrome" },
                "chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default" },
            { "Chrome web app under flatpak: the sandbox's own entry",
                { .wmInstance = "crx_cinhimbnkkaeohfgghhklpknlkffjgod",
                    .wmClass = "Google-chrome",
                    .flatpakAppId = "com.google.Chrome" },
                "com.google.Chrome.flextop.chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default" },
            { "Chrome under flatpak, not a web app",
                { .wmInstance = "google-chrome", .wmClass = "Google-chrome", .flatpakAppId = "com.google.Chrome" },
                "com.google.Chrome" },
            { "Chromium web app", { .wmInstance = "crx_mjoklplbddabcmpepnokjaffbmgbkkgg", .wmClass = "Chromium" },
                "chrome-mjoklplbddabcmpepnokjaffbmgbkkgg-Default" },
            { "Electron: class in its case", { .wmInstance = "code", .wmClass = "Code" }, "code" },
            { "Java: an entry claiming the AWT peer's name does not take every Java window",
                { .wmInstance = "sun-awt-X11-XFramePeer", .wmClass = "jetbrains-idea" }, "jetbrains-idea" },
            { "Java dialog peer with the class of its application",
                { .wmInstance = "sun-awt-X11-XDialogPeer", .wmClass = "jetbrains-idea" }, "jetbrains-idea" },
            { "LibreOffice Writer", { .wmInstance = "libreoffice", .wmClass = "libreoffice-writer" },
                "libreoffice-writer" },
            { "LibreOffice Calc", { .wmInstance = "libreoffice", .wmClass = "libreoffice-calc" }, "libreoffice-calc" },
            { "LibreOffice start centre", { .wmInstance = "soffice", .wmClass = "Soffice" }, "wmclass:Soffice" },
            { "Wine program", { .wmInstance = "notepad++.exe", .wmClass = "notepad++.exe" },
                "wine-Programs-Notepad++-Notepad++" },
            { "Steam game its entry names by StartupWMClass",
                { .wmInstance = "steam_app_1145360", .wmClass = "steam_app_1145360" }, "Hades" },
            { "Steam game without such an entry is not Steam",
                { .wmInstance = "steam_app_570",
                    .wmClass = "steam_app_570",
                    .executablePath = "/home/ann/.steam/steamapps/common/dota 2 beta/game/bin/linuxsteamrt64/dota2" },
                "wmclass:steam_app_570" },
            { "a class in another case waits for the exact rules and the sandbox",
                { .wmInstance = "Navigator", .wmClass = "Firefox", .flatpakAppId = "org.mozilla.firefox" },
                "org.mozilla.firefox" },
            { "then any case, class first", { .wmInstance = "Navigator", .wmClass = "Firefox-ESR" }, "firefox-esr" },
            { "vendor prefix before the last part of a reverse-DNS id", { .wmInstance = "reader", .wmClass = "Reader" },
                "debian-reader" },
        });
}

TEST(AppMatcher, TiesAndLaunches)
{
    // Three pairs of entries share a StartupWMClass, and two entries run the same program, one of
    // them with a known desktop file.
    const QList<AppCandidate> desktop = {
        { .desktopId = "editor-classic",
            .startupWmClass = "Editor",
            .desktopFile = "/usr/share/applications/ec.desktop" },
        { .desktopId = "editor", .startupWmClass = "Editor", .desktopFile = "/usr/share/applications/editor.desktop" },
        { .desktopId = "viewer-system", .startupWmClass = "Viewer" },
        { .desktopId = "viewer-mine", .startupWmClass = "Viewer", .isUserEntry = true },
        { .desktopId = "tool-a", .startupWmClass = "Tool", .desktopFile = "/usr/share/applications/tool-a.desktop" },
        { .desktopId = "tool-b", .startupWmClass = "Tool", .desktopFile = "/usr/share/applications/tool-b.desktop" },
        { .desktopId = "launched",
            .exec = { "/opt/launched/run" },
            .desktopFile = "/home/ann/.local/share/applications/launched.desktop" },
        { .desktopId = "other-launcher", .exec = { "/opt/launched/run" } },
    };
    // Ties among entries with the same StartupWMClass go first to the entry whose id equals the
    // class without regard to case, then to the one marked isUserEntry, then to the earliest in
    // the list. The desktop file of a launch picks its entry when several entries run the same
    // program, a file that no candidate has adds nothing, and a match by the window's own class is
    // not overridden by it.
    expectMatches(desktop,
        {
            { "the entry whose id is the class wins a tie", { .wmInstance = "x", .wmClass = "Editor" }, "editor" },
            { "then the user's own entry", { .wmInstance = "x", .wmClass = "Viewer" }, "viewer-mine" },
            { "then the first", { .wmInstance = "x", .wmClass = "Tool" }, "tool-a" },
            { "a launch Pellux made names its entry where the program is shared",
                { .wmInstance = "run",
                    .wmClass = "Run",
                    .executablePath = "/opt/launched/run",
                    .launchedDesktopFile = "/home/ann/.local/share/applications/launched.desktop" },
                "launched" },
            { "a launch of an entry no longer there adds nothing",
                { .wmInstance = "run", .wmClass = "Run", .launchedDesktopFile = "/gone.desktop" }, "wmclass:Run" },
            { "the window's own class still comes before the launch",
                { .wmInstance = "x",
                    .wmClass = "Tool",
                    .launchedDesktopFile = "/home/ann/.local/share/applications/launched.desktop" },
                "tool-a" },
        });
}
