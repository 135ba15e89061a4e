/*
 * Checks Application's process-wide settings and what it derives from the environment: frame rate,
 * data directory, language and the opening of URLs. The tests change static settings and
 * environment variables, so they undo this themselves, through EnvGuard for variables and explicit
 * resets for the rest. File checks work in fresh temporary directories. A small script stands in
 * for the system's URL opener, so no browser is started.
 */
#include "Engine/Device/Application.h"

#include "Engine/Core/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // A variable that was not set is unset again, which differs from giving it an empty value.
    ~EnvGuard() {
        for (const auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        // Saves just the first value seen for a name, so repeated calls to Set still restore what
        // was there before the test. The text is copied because setenv may invalidate the pointer
        // from getenv.
        if (!_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

// mkdtemp fills in the X characters in place, so the string afterwards holds the real name.
// Returns an empty path on failure; the caller checks for that and removes the directory when
// done.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "inkguard-app-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

} // namespace

TEST(Application, Defaults) {
    EXPECT_EQ(Application::Identifier(), "com.loomlab.inkguard");
    EXPECT_EQ(Application::Version(), "1.0.0");
    EXPECT_EQ(Application::ContentPath(), INKGUARD_CONTENT_DIR);
    // -1 stands for no chosen rate. The frame rate test puts it back, so this check holds in
    // either order.
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Application::IsUrlOpenerEnabled());
}

TEST(Application, EffectiveFrameRateFallsBackToTheDefault) {
    // Zero and negative targets give 60, and positive ones are used as they are. The target itself
    // is kept unchanged, so -30 reads back as -30.
    const std::pair<int, int> cases[] = {{-1, 60}, {0, 60}, {-30, 60}, {1, 1}, {30, 30}, {120, 120}};
    for (auto [target, effective] : cases) {
        Application::SetTargetFrameRate(target);
        EXPECT_EQ(Application::TargetFrameRate(), target);
        EXPECT_EQ(Application::EffectiveFrameRate(), effective) << target;
    }
    Application::SetTargetFrameRate(-1);
}

TEST(Application, DataPathFollowsXdgAndIsCreated) {
    fs::path root = MakeTempDir();
    ASSERT_FALSE(root.empty());
    EnvGuard env;
    // An empty path clears the override; otherwise the variables set below would have no effect.
    Application::SetDataPath("");

    env.Set("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(Application::DataPath(), (root / "xdg" / "inkguard").string());
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "inkguard"));

    // A relative XDG_DATA_HOME is ignored, as is an empty one.
    for (const char* xdg : {"relative/dir", "", static_cast<const char*>(nullptr)}) {
        // The variables change between calls and each call must follow them, so the path cannot be
        // cached. A null value here unsets XDG_DATA_HOME.
        env.Set("XDG_DATA_HOME", xdg);
        env.Set("HOME", (root / "home").c_str());
        EXPECT_EQ(Application::DataPath(), (root / "home" / ".local" / "share" / "inkguard").string());
    }
    // The ignored relative path must not leave a directory in the working directory either.
    EXPECT_FALSE(fs::exists("relative"));

    Application::SetDataPath((root / "chosen" / "deep").string());
    EXPECT_EQ(Application::DataPath(), (root / "chosen" / "deep").string());
    EXPECT_TRUE(fs::is_directory(root / "chosen" / "deep"));
    // Clears the override before its directory is deleted, so later tests do not inherit it.
    Application::SetDataPath("");
    fs::remove_all(root);
}

TEST(Application, LanguageFromLocale) {
    using L = SystemLanguage;
    // The language is the part before "_", "." or "@", compared as a whole and without regard to
    // case. So "JA_jp" is Japanese, while "jav_ID" and "j" are Unknown.
    const std::pair<const char*, L> cases[] = {
        {"ja_JP.UTF-8", L::Japanese},
        {"ja", L::Japanese},
        {"JA_jp", L::Japanese},
        {"en_US.UTF-8", L::English},
        {"en_GB@euro", L::English},
        {"C", L::English},
        {"C.UTF-8", L::English},
        {"POSIX", L::English},
        {"pt_BR.UTF-8", L::Portuguese},
        {"zh_CN.GB2312", L::Chinese},
        {"ko_KR", L::Korean},
        {"de_DE", L::German},
        {"fr", L::French},
        {"es_ES", L::Spanish},
        {"it_IT", L::Italian},
        {"ru_RU", L::Russian},
        {"", L::Unknown},
        {"jav_ID", L::Unknown},
        {"xx_YY", L::Unknown},
        {"j", L::Unknown},
    };
    for (auto [locale, language] : cases)
        EXPECT_EQ(Application::LanguageFromLocale(locale), language) << '"' << locale << '"';
}

TEST(Application, SystemLanguageReadsTheLocaleUnlessSet) {
    EnvGuard env;
    // Variables of higher rank are added while the lower ones stay set, so each new answer proves
    // the order: LC_ALL, then LC_MESSAGES, then LANG.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Japanese);
    env.Set("LC_MESSAGES", "fr_FR.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::French);
    env.Set("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::English);
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", nullptr);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Unknown);

    // A language set in code wins over the environment until it is cleared. With the three
    // variables still unset, clearing leads back to Unknown.
    Application::SetSystemLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Japanese);
    Application::ClearSystemLanguage();
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Unknown);
}

TEST(Application, OpenUrlTakesOnlyWebUrls) {
    std::vector<std::string> errors;
    Debug::Sink previous = Debug::SetSink([&](LogType type, std::string_view line) {
        if (type == LogType::Error) errors.emplace_back(line);
    });
    // The opener is off here, yet an accepted URL still returns true and is recorded. The
    // upper-case one shows that the scheme's case does not matter.
    for (const char* url : {"https://example.com/privacy", "http://example.com", "HTTPS://EXAMPLE.COM/A"}) {
        EXPECT_TRUE(Application::OpenURL(url)) << url;
        EXPECT_EQ(Application::LastOpenedURL(), url);
    }
    // 20 characters of URL, the NUL and 4 letters make 25. Without the explicit length the string
    // would end at the NUL and be an acceptable URL.
    const std::string withNul("https://example.com/\0evil", 25);
    for (std::string_view url :
         {std::string_view("file:///etc/passwd"), std::string_view("javascript:alert(1)"),
          std::string_view("ftp://example.com"), std::string_view("httpx://example.com"),
          std::string_view("http:/example.com"), std::string_view("https://"), std::string_view(""),
          std::string_view(" https://example.com"), std::string_view("https://example.com/\nline"),
          std::string_view(withNul)}) {
        errors.clear();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        // A refused URL leaves the last accepted one in place.
        EXPECT_EQ(Application::LastOpenedURL(), "HTTPS://EXAMPLE.COM/A");
        EXPECT_EQ(errors.size(), 1u) << url;
    }
    // The sink refers to the local errors vector, so it must be replaced before the test returns.
    Debug::SetSink(previous);
}

// The opener gets the URL as one argument and no shell ever reads it.
TEST(Application, OpenerReceivesTheUrlAsOneArgument) {
    fs::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    const fs::path out = dir / "args.txt";
    {
        // The inner block closes the script before it is run, since Linux refuses to execute a
        // file that is still open for writing. The script writes to a .tmp file and renames it, so
        // the awaited file appears with its content complete.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\n"
                  "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > "
                  "\"$INKGUARD_TEST_OPENER_OUT.tmp\"\n"
                  "mv \"$INKGUARD_TEST_OPENER_OUT.tmp\" \"$INKGUARD_TEST_OPENER_OUT\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    EnvGuard env;
    // The temporary directory comes first, so its xdg-open is the one found. The old PATH stays
    // behind it because the script needs mv.
    env.Set("PATH", (dir.string() + ":" + std::getenv("PATH")).c_str());
    env.Set("INKGUARD_TEST_OPENER_OUT", out.c_str());

    // The space, quotes, "&" and ";" would split or change the text in a shell, and $(touch ...)
    // would create the file "ran", whose absence is checked below.
    const std::string url = "https://example.com/a b?q=$(touch " + (dir / "ran").string() + ")&x='y';z";
    Application::SetUrlOpenerEnabled(true);
    EXPECT_TRUE(Application::OpenURL(url));
    Application::SetUrlOpenerEnabled(false);

    // The opener runs detached; wait for its answer with a generous bound.
    for (int i = 0; i < 1000 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop gives up after 1000 waits of 10 ms, about 10 seconds, and then this assertion
    // fails.
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(dir / "ran"));
    fs::remove_all(dir);
}
