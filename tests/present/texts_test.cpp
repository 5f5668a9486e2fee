/*
 * Checks the words shown to the player in Czech, English and German, and the rules that pick the
 * language. The text functions take the language as an argument and return the finished string, so
 * tables of inputs and exact expected strings are enough. The LanguageRule tests cover the order
 * of precedence between command line, settings and locale, then the lookup of the locale itself.
 * That lookup reads the process environment, which the last test changes and then clears.
 */
#include "present/texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/program.h"
#include "present/language_rule.h"
#include "present/settings_texts.h"
#include "present/text_catalogue.h"
#include "tests/system/system.h"

namespace {

using present::Language;

TEST(TextsTest, SummaryLinesTruncateTowardZero) {
  // The three numbers of a row are independent: each goes to its own summary line, and they share
  // a row only to keep the table short.
  struct Row {
    int32_t score, frameCount, health;
    const char* gifts;
    const char* seconds;
    const char* healthLine;
  };
  // A gift stands for 50 points and a second for 33 frames: 149 gives 2 and 1000 gives 30.
  // Negative values tell truncation from rounding down, since -75 gives -1, not -2, and -40 frames
  // give -1. The extremes show that nothing overflows: INT_MAX frames are 65075262 seconds.
  const Row rows[] = {
      {0, 0, 100, "........ 0 dárků", "........ 0 sek.", "........ 100%"},
      {75, 1000, 5, "........ 1 dárků", "........ 30 sek.", "........ 5%"},
      {149, 32, 35, "........ 2 dárků", "........ 0 sek.", "........ 35%"},
      {-75, -40, -5, "........ -1 dárků", "........ -1 sek.", "........ -5%"},
      {INT_MIN, INT_MAX, INT_MIN, "........ -42949672 dárků", "........ 65075262 sek.",
       "........ -2147483648%"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(present::SummaryGiftsLine(Language::Czech, row.score), row.gifts)
        << "Score " << row.score;
    EXPECT_EQ(present::SummarySecondsLine(Language::Czech, row.frameCount), row.seconds)
        << "FrameCount " << row.frameCount;
    EXPECT_EQ(present::SummaryHealthLine(Language::Czech, row.health), row.healthLine)
        << "Health " << row.health;
  }
}

// Every text of the game in each language. The Czech column is the game's own, letter for
// letter: a change there is a change of the game.
TEST(TextsTest, EveryTextInCzechAsItWasInEnglishAndInGerman) {
  using Made = std::function<std::string(Language)>;
  // Turns a text's identifier into a function of the language, so that a row can hold it next to
  // texts that need a number. The identifier is captured by value and outlives this call.
  auto said = [](present::Text text) -> Made {
    return [text](Language l) { return std::string(present::Say(l, text)); };
  };
  // The same for messages of the game's rules, which reach another overload of Say.
  auto message = [](game::Message m) -> Made {
    return [m](Language l) { return std::string(present::Say(l, m)); };
  };
  // One function and its result in three languages. Keeping them side by side means a changed text
  // is compared in every language in the same row.
  struct Row {
    const char* what;
    Made text;
    std::string czech, english, german;
  };
  // The table is written by hand, so a new text is covered here once it gets a row. Rows with a
  // number pick one that divides evenly: a score of 150 is 3 gifts and 66 frames are 2 seconds.
  const Row rows[] = {
      {"welcome", [](Language l) { return present::WelcomeText(l, 3); }, "Vítej v 3. levelu !",
       "Welcome to level 3!", "Willkommen in Level 3!"},
      {"health", [](Language l) { return present::HealthText(l, 100); }, "100% zdraví",
       "100% health", "100% Gesundheit"},
      {"gifts", [](Language l) { return present::SummaryGiftsLine(l, 150); }, "........ 3 dárků",
       "........ 3 gifts", "........ 3 Geschenke"},
      {"seconds", [](Language l) { return present::SummarySecondsLine(l, 66); }, "........ 2 sek.",
       "........ 2 sec.", "........ 2 Sek."},
      {"paused", said(present::Text::Paused), "Pauza", "Paused", "Pause"},
      {"saved",
       [](Language l) { return std::string(present::NoticeText(l, present::Notice::GameSaved)); },
       "Hra uložena", "Game saved", "Spiel gespeichert"},
      {"loaded",
       [](Language l) { return std::string(present::NoticeText(l, present::Notice::GameLoaded)); },
       "Hra nahrána", "Game loaded", "Spiel geladen"},
      {"ask new game",
       [](Language l) { return std::string(present::QuestionText(l, present::Question::NewGame)); },
       "Rozehraná hra skončí. Začít novou hru?",
       "This will end the game in progress. Start a new game?",
       "Das laufende Spiel wird beendet. Ein neues Spiel beginnen?"},
      {"ask load",
       [](Language l) { return std::string(present::QuestionText(l, present::Question::Load)); },
       "Rozehraná hra skončí. Nahrát uloženou hru?",
       "This will end the game in progress. Load the saved game?",
       "Das laufende Spiel wird beendet. Das gespeicherte Spiel laden?"},
      {"yes", [](Language l) { return std::string(present::AnswerText(l, true)); }, "Ano", "Yes",
       "Ja"},
      {"no", [](Language l) { return std::string(present::AnswerText(l, false)); }, "Ne", "No",
       "Nein"},
      {"caption", said(present::Text::Caption),
       "scrollin - zimní skákačka se střílením, vytvořeno s SDL2",
       "scrollin - a winter jump-and-shoot game built with SDL2",
       "scrollin - ein winterliches Hüpf- und Schießspiel, gebaut mit SDL2"},
      {"cannot start", said(present::Text::CannotStart), "scrollin nemůže začít",
       "scrollin cannot start", "scrollin kann nicht starten"},
      {"no data folder", said(present::Text::NoDataFolder),
       "Složka s daty hry se nenašla. Hledal jsem v:", "No data folder found. Looked in:",
       "Kein Datenordner gefunden. Gesucht in:"},
      {"nothing to save", message(game::Message::NothingToSave),
       "Co mám uložit?! Tvé putování je teprve na začátku.. :)",
       "Save what?! Your journey has only just begun. :)",
       "Was soll ich speichern?! Deine Reise hat doch gerade erst begonnen. :)"},
      {"save failed", message(game::Message::SaveFailed),
       "Soubor tirulena.ini ve složce Files není přístupná pro zápis! --Nemohu uložit hru..:(",
       "The file tirulena.ini in the files folder cannot be written, so the game cannot be saved. "
       ":(",
       "Die Datei tirulena.ini im Ordner files lässt sich nicht beschreiben, das Spiel kann nicht "
       "gespeichert werden. :("},
      {"pictures", message(game::Message::PicturesDamaged),
       "V adresáři files chybí nebo jsou poškozeny soubory obrázků (*.bmp). Prosím, stáhněte si z "
       "domovské stránky výrobce správné soubory.",
       "Picture files (*.bmp) in the files folder are missing or damaged. Please download the "
       "right files from the maker's home page.",
       "Bilddateien (*.bmp) im Ordner files fehlen oder sind beschädigt. Bitte laden Sie die "
       "richtigen Dateien von der Homepage des Herstellers herunter."},
      {"sounds", message(game::Message::SoundsDamaged),
       "V adresáři files/sounds chybí nebo jsou poškozeny soubory zvuků (*.wav). Prosím, stáhněte "
       "si z domovské stránky výrobce správné soubory.",
       "Sound files (*.wav) in the files/sounds folder are missing or damaged. Please download the "
       "right files from the maker's home page.",
       "Sounddateien (*.wav) im Ordner files/sounds fehlen oder sind beschädigt. Bitte laden Sie "
       "die richtigen Dateien von der Homepage des Herstellers herunter."},
  };
  for (const Row& row : rows) {
    // The row's function is called afresh for each language; its name goes into the failure, as
    // the texts alone may not tell which entry is meant.
    EXPECT_EQ(row.text(Language::Czech), row.czech) << row.what;
    EXPECT_EQ(row.text(Language::English), row.english) << row.what;
    EXPECT_EQ(row.text(Language::German), row.german) << row.what;
  }
}

// Values go where the language puts them; a place without a value keeps its mark, so that a
// missing one shows rather than vanishing.
TEST(TextsTest, ValuesFillTheirPlaces) {
  using present::Text;
  // The first value replaces the mark {1}, wherever the language has it: at the end of the German
  // sentence, in the middle of the Czech one.
  EXPECT_EQ(present::Say(Language::German, Text::Welcome, {"12"}), "Willkommen in Level 12!");
  EXPECT_EQ(present::Say(Language::Czech, Text::Welcome, {}), "Vítej v {1}. levelu !");
  // A value with no place in the text is dropped without an error.
  EXPECT_EQ(present::Say(Language::English, Text::Health, {"-5", "unused"}), "-5% health");
  // A language outside the list reads the game's own.
  EXPECT_EQ(present::Say(static_cast<Language>(200), Text::Paused), "Pauza");
}

TEST(TextsTest, TheHintNamesTheArrowsAndSpaceFirstThenThePlayersOwnKeys) {
  struct Row {
    Language language;
    const char* keys[5];  // labels: left, right, jump, crouch, throw
    const char* hint;
  };
  const Row rows[] = {
      {Language::Czech,
       {"H", "L", "K", "J", "Z"},
       "Chůze \u2190/\u2192 (H/L), skok \u2191 (K), přikrčení \u2193 (J), hod mezerník (Z), Esc "
       "menu"},
      {Language::English,
       {"H", "L", "K", "J", "Z"},
       "Walk \u2190/\u2192 (H/L), jump \u2191 (K), crouch \u2193 (J), throw Space (Z), Esc menu"},
      {Language::English,
       {"Num 1", "Num 3", "W", "S", "F"},
       "Walk \u2190/\u2192 (Num 1/Num 3), jump \u2191 (W), crouch \u2193 (S), throw Space (F), Esc "
       "menu"},
      // A key without a name is left out rather than shown as empty brackets.
      {Language::English,
       {"H", "L", "", "J", "Z"},
       "Walk \u2190/\u2192 (H/L), jump \u2191, crouch \u2193 (J), throw Space (Z), Esc menu"},
  };
  for (const Row& row : rows) {
    // The labels are passed by position, so their order in the table must stay left, right, jump,
    // crouch, throw.
    EXPECT_EQ(present::ControlsHintText(row.language, row.keys[0], row.keys[1], row.keys[2],
                                        row.keys[3], row.keys[4]),
              row.hint);
  }
}

TEST(TextsTest, ASwapOfKeysNamesBothActionsWithTheirNewKeys) {
  // The arguments alternate between an action and the key it has after the swap, so the text
  // states the new order, not the old one.
  EXPECT_EQ(present::KeysSwappedText(Language::Czech, "Skok", "Z", "Hod dárkem", "K"),
            "Prohozeno: Skok má Z, Hod dárkem má K");
  EXPECT_EQ(present::KeysSwappedText(Language::English, "Jump", "Z", "Throw a gift", "K"),
            "Swapped: Jump is now Z, Throw a gift is now K");
}

TEST(TextsTest, TextsWithoutWordsAreTheSameInEach) {
  // Runs over the list of languages itself, so one added there is tested here without a change.
  for (const present::LanguageInfo& info : present::kLanguages) {
    EXPECT_EQ(present::FpsText(info.language, 35), "FPS : 35") << info.code;
    EXPECT_EQ(present::ScoreText(info.language, 250), "SCORE : 250") << info.code;
    EXPECT_EQ(present::SummaryHealthLine(info.language, -7), "........ -7%") << info.code;
  }
  // Zero and negative numbers go into the text as they are; nothing is raised to 0 or hidden.
  EXPECT_EQ(present::WelcomeText(Language::Czech, 0), "Vítej v 0. levelu !");
  EXPECT_EQ(present::HealthText(Language::Czech, -5), "-5% zdraví");
  EXPECT_EQ(present::HealthText(Language::English, -5), "-5% health");
}

TEST(LanguageRule, CommandLineThenSettingsThenLocale) {
  using Opt = std::optional<Language>;
  // Short names keep each row of the table on one line.
  constexpr Language cs = Language::Czech;
  constexpr Language en = Language::English;
  constexpr Language de = Language::German;
  struct Row {
    Opt commandLine, settings;
    const char* locale;
    Language expected;
  };
  // The first source that has a value wins: command line, settings, locale. In a locale the
  // language is the part before "_", "." or "@", compared whole: "csb" starts with "cs" yet gives
  // English, and the DE in "dsb_DE" does not count. An empty locale, "C" and "POSIX" name no
  // language and give Czech; languages other than Czech and German give English.
  const Row rows[] = {
      {{}, {}, "", cs},  // no locale set
      {{}, {}, "C", cs},
      {{}, {}, "POSIX", cs},
      {{}, {}, "C.UTF-8", cs},
      {{}, {}, "cs", cs},
      {{}, {}, "cs_CZ.UTF-8", cs},
      {{}, {}, "cs_CZ@euro", cs},
      {{}, {}, "en_US.UTF-8", en},
      {{}, {}, "de_DE.UTF-8", de},
      {{}, {}, "de_AT.UTF-8", de},
      {{}, {}, "de_CH", de},
      {{}, {}, "de@euro", de},
      {{}, {}, "de", de},
      {{}, {}, "de_DE", de},         // Windows' "de-DE", as the platform hands it over
      {{}, {}, "dsb_DE.UTF-8", en},  // Lower Sorbian, not German
      {{}, {}, "fr_FR.UTF-8", en},
      {{}, {}, "sk_SK.UTF-8", en},
      {{}, {}, "csb_PL.UTF-8", en},  // Kashubian, not Czech
      {{}, en, "cs_CZ.UTF-8", en},   // the settings over the locale
      {{}, cs, "en_GB.UTF-8", cs},
      {cs, en, "en_GB.UTF-8", cs},  // the command line over both
      {en, cs, "cs_CZ.UTF-8", en},
      {en, {}, "", en},
      {de, cs, "en_GB.UTF-8", de},
      {{}, de, "cs_CZ.UTF-8", de},
  };
  for (const Row& row : rows) {
    // An unset optional is printed as -1, a number no language in these rows has, so a failure
    // shows which source was empty.
    EXPECT_EQ(present::ChooseLanguage(row.commandLine, row.settings, row.locale), row.expected)
        << "locale '" << row.locale << "', command line "
        << (row.commandLine ? static_cast<int>(*row.commandLine) : -1) << ", settings "
        << (row.settings ? static_cast<int>(*row.settings) : -1);
  }
}

TEST(LanguageRule, CodesAndTheLocaleVariables) {
  EXPECT_EQ(present::LanguageNamed("cs"), Language::Czech);
  EXPECT_EQ(present::LanguageNamed("en"), Language::English);
  EXPECT_EQ(present::LanguageNamed("de"), Language::German);
  for (const present::LanguageInfo& info : present::kLanguages) {
    // Code and name must be inverses for each listed language; otherwise a choice written as its
    // code could not be read back.
    EXPECT_EQ(present::LanguageNamed(present::LanguageCode(info.language)), info.language);
  }
  // Codes match exactly, in lower case. Capitals, whole words, locale names and near misses give
  // no value, which leaves the caller to decide what to do.
  for (const char* bad : {"", "CS", "cz", "english", "en_US", "DE", "ger"}) {
    EXPECT_EQ(present::LanguageNamed(bad), std::nullopt) << bad;
  }
  // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
  test_system::SetEnv("LANG", "de_DE.UTF-8");
  // Emptied rather than left alone, because a value inherited from the shell that runs the tests
  // would otherwise win over LANG.
  test_system::SetEnv("LC_MESSAGES", "");
  test_system::SetEnv("LC_ALL", "");
  EXPECT_EQ(present::MessagesLocale(), "de_DE.UTF-8");
  test_system::SetEnv("LC_MESSAGES", "cs_CZ.UTF-8");
  EXPECT_EQ(present::MessagesLocale(), "cs_CZ.UTF-8");
  test_system::SetEnv("LC_ALL", "en_GB.UTF-8");
  EXPECT_EQ(present::MessagesLocale(), "en_GB.UTF-8");
  // The environment belongs to the whole process. Clearing the three variables sets up the last
  // check and also keeps these values from reaching tests that run later; values from before the
  // test are not put back.
  test_system::UnsetEnv("LC_ALL");
  test_system::UnsetEnv("LC_MESSAGES");
  test_system::UnsetEnv("LANG");
  // With none of them set, the system's own (Windows keeps its language out of the
  // environment; elsewhere it is empty).
  EXPECT_EQ(present::MessagesLocale(), platform::UserInterfaceLocale());
}

}  // namespace
