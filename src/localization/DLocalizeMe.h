#pragma once
// Localises the label it sits on when it starts: the text of the key `code`,
// or, with substitutes, `code` taken as a template whose pieces are replaced by
// texts of the table or by computed pieces. Labels are written once; only
// another Init() refreshes them after a language change.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "localization/DTextSource.h"
#include "platform/Object.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace kelvano {

class DLocalizeMe : public engine::Component {
 public:
  class Substitute {
   public:
    std::string code;    // the piece replaced, every occurrence
    std::string result;  // a computed piece's name, else a key of the table

    using Special = std::function<std::string()>;
    // Registers `funcReplace` under `match`; an empty function removes the entry.
    static void RegisterSpecial(const std::string& match, Special funcReplace);
    static const std::map<std::string, Special>& SpecialResults() { return Registry(); }

    // `input` with every occurrence of `code` replaced; `textSource` null means
    // the application's text source.
    std::string Apply(DTextSource* textSource, const std::string& input) const;

   private:
    static std::map<std::string, Special>& Registry();
  };

  // Scene data.
  engine::Ref<DTextSource> textSource;  // empty: the application's text source
  std::string code;
  std::vector<Substitute> substitutes;

  void Start() override;
  void Init();

 private:
  void SetLocalizedText(const std::string& text);

  bool testedForTextComponent = false;
  bool hasTextComponent = false;
  bool isTextPro = false;
  engine::Ref<engine::Text> localizedText;
  engine::Ref<engine::RichText> localizedTextPro;
};

}  // namespace kelvano
