// Labels that localise themselves: DLocalizeMe with a key or a template with
// substitutes and computed pieces, and GUILocalizationTool's lists. The gate's
// own table ("PolicyLocalization") serves as a small known table.
#include <gtest/gtest.h>

#include <string>

#include "localization/DLocalizationManager.h"
#include "localization/DLocalizeMe.h"
#include "localization/DTextSource.h"
#include "localization/GUILocalizationTool.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayerImpl.h"
#include "support/TestWorld.h"

using namespace kelvano;

namespace {

// Builds each scene with German as the system language, so the expected texts are the German ones
// unless a case changes the language. The world member is constructed before the constructor body
// runs, so it already exists when the language is set and the UI is installed.
class LocalizedComponentsTest : public ::testing::Test {
 protected:
  LocalizedComponentsTest() {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::German);
    engine::InstallUi();
  }

  // A scene with the table and one label object carrying `labels` and a
  // DLocalizeMe configured by `configure`.
  DLocalizeMe& Build(bool plain, bool rich, std::function<void(DLocalizeMe&)> configure) {
    DLocalizeMe* me = nullptr;
    world.LoadScene("labels", [&](engine::Scene&) {
      auto& table = engine::GameObject::Create("Texts").AddComponent<DTextSource>();
      table.resource = "PolicyLocalization";
      source = &table;
      // The object is created inactive, so that its label, text source and configuration are all
      // in place before SetActive(true) lets DLocalizeMe start.
      engine::GameObject& o = engine::GameObject::Create("Label", nullptr, false);
      if (plain) plainLabel = &o.AddComponent<engine::Text>();
      if (rich) richLabel = &o.AddComponent<engine::RichText>();
      me = &o.AddComponent<DLocalizeMe>();
      me->textSource = &table;
      configure(*me);
      o.SetActive(true);
    });
    world.Step();
    // The reference and the label pointers belong to this scene and must not be used once another
    // one is loaded. A label that was not asked for stays null.
    return *me;
  }

  testing_support::TestWorld world;
  DTextSource* source = nullptr;
  engine::Text* plainLabel = nullptr;
  engine::RichText* richLabel = nullptr;
};

TEST_F(LocalizedComponentsTest, AKeyGivesItsTextInTheCurrentLanguage) {
  Build(true, false, [](DLocalizeMe& me) { me.code = "header_text"; });
  EXPECT_EQ(plainLabel->text(), "Datenschutz");
}

TEST_F(LocalizedComponentsTest, ATemplateHasItsPlaceholdersReplacedAndIsNotLookedUp) {
  Build(true, false, [](DLocalizeMe& me) {
    me.code = "{p} / {p}: {ok}";
    // Each substitute pairs a placeholder with a key. The text of main_text_policy replaces both
    // occurrences of {p}, and {ok} becomes OK, while the separators stay as written.
    me.substitutes = {{"{p}", "main_text_policy"}, {"{ok}", "button_ok"}};
  });
  EXPECT_EQ(plainLabel->text(), "Datenschutzerklärung / Datenschutzerklärung: OK");
  EXPECT_FALSE(world.log().Contains("{p}")) << "the template itself is never a key";
}

TEST_F(LocalizedComponentsTest, AComputedPieceIsCalledOnEveryApplyUntilItIsRemoved) {
  int calls = 0;
  // The registry belongs to the type and not to a label, so an entry outlives the scene. This
  // function refers to the local calls, so it must be replaced or removed before the test returns,
  // as happens below.
  DLocalizeMe::Substitute::RegisterSpecial("count", [&] { return std::to_string(++calls); });
  DLocalizeMe& me = Build(false, true, [](DLocalizeMe& m) {
    m.code = "#-#";
    m.substitutes = {{"#", "count"}};
  });
  // Both places show 1: the function is called once for each apply, not once for each occurrence.
  // Init() applies again, which gives 2-2.
  EXPECT_EQ(richLabel->text(), "1-1");
  me.Init();
  EXPECT_EQ(richLabel->text(), "2-2");

  DLocalizeMe::Substitute::RegisterSpecial("count", [] { return std::string("x"); });
  me.Init();
  EXPECT_EQ(richLabel->text(), "x-x") << "a second registration replaces the first";

  // Registering a null function removes the entry, so the name is treated as an ordinary table key
  // again.
  DLocalizeMe::Substitute::RegisterSpecial("count", nullptr);
  EXPECT_EQ(DLocalizeMe::Substitute::SpecialResults().count("count"), 0u);
  DLocalizeMe::Substitute sub{"#", "count"};
  EXPECT_EQ(sub.Apply(source, "#"), "");
  EXPECT_TRUE(world.log().Contains("count")) << "back to the table, which lacks the key";
}

TEST_F(LocalizedComponentsTest, ABlankSubstituteLeavesTheTextAsItWas) {
  for (const char* blank : {"", " ", "\t\n"}) {
    DLocalizeMe::Substitute sub{blank, "button_ok"};
    // The space does occur in "a b", so the unchanged result comes from the blank check and not
    // from a failed match. The null source shows that the check comes before any lookup.
    EXPECT_EQ(sub.Apply(nullptr, "a b"), "a b");
  }
}

TEST_F(LocalizedComponentsTest, WithBothLabelsOnlyTheRichTextOneIsWritten) {
  Build(true, true, [](DLocalizeMe& me) { me.code = "button_ok"; });
  EXPECT_EQ(richLabel->text(), "OK");
  EXPECT_EQ(plainLabel->text(), "");
}

TEST_F(LocalizedComponentsTest, ALanguageChangeReachesALabelOnlyThroughInit) {
  DLocalizeMe& me = Build(true, false, [](DLocalizeMe& m) { m.code = "header_text"; });
  source->ChangeLanguage("PT");
  // Running the world on does not refresh the label; it keeps the German text until Init() looks
  // the key up again.
  world.Step();
  EXPECT_EQ(plainLabel->text(), "Datenschutz");
  me.Init();
  EXPECT_EQ(plainLabel->text(), "Privacidade");
}

TEST_F(LocalizedComponentsTest, WithoutALabelTheTextIsDroppedSilently) {
  Build(false, false, [](DLocalizeMe& me) { me.code = "button_ok"; });
  // The log covers the whole scene, so this also requires that loading the table and finding the
  // key report nothing.
  EXPECT_EQ(world.log().Lines().size(), 0u);
}

TEST_F(LocalizedComponentsTest, TheToolLocalisesBothListsFromTheGamesTable) {
  engine::Text* plain = nullptr;
  engine::RichText* rich = nullptr;
  world.LoadScene("tool", [&](engine::Scene&) {
    engine::GameObject& o = engine::GameObject::Create("Screen", nullptr, false);
    plain = &engine::GameObject::Create("Plain", &o).AddComponent<engine::Text>();
    rich = &engine::GameObject::Create("Rich", &o).AddComponent<engine::RichText>();
    // The tool is given no text source. Its entries hold a key and a label each, with separate
    // lists for the two label types, and the texts come from the manager's table.
    auto& tool = o.AddComponent<GUILocalizationTool>();
    LocalizedText a;
    a.key = "loading_text";
    a.text = plain;
    tool.localizedTexts.push_back(a);
    LocalizedTextMP b;
    b.key = "loading_text";
    b.text = rich;
    tool.localizedTextMPs.push_back(b);
    o.SetActive(true);
  });
  world.Step();
  const std::string expected = DLocalizationManager::Instance().GetLocalText("loading_text");
  // Without this check a missing key would give an empty expected text, and two labels that were
  // never written would pass.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(plain->text(), expected);
  EXPECT_EQ(rich->text(), expected);
}

}  // namespace
