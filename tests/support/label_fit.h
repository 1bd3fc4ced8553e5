#pragma once
// Measures every label of a scene that shows a strings-table key, shown or hidden, in the current
// language against its rect: a text wider or taller than its rect (Japanese is set in a taller face
// and breaks between characters), or with a character no face draws, is described in the result.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/strings.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace testing_support {

struct LabelFit {
    size_t measured = 0;              // keyed labels looked at
    std::vector<std::string> faults;  // one line each
};

inline LabelFit MeasureKeyedLabels(engine::Scene& scene) {
    LabelFit fit;
    engine::UiSystem& ui = *scene.GetSystem<engine::UiSystem>();
    for (engine::GameObject* root : scene.Roots()) {
        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren(texts, true);
        for (engine::Text* label : texts) {
            if (label->Key().empty()) continue;
            ++fit.measured;
            label->RefreshKey();
            const auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
            const std::string where = std::string(engine::Strings::Language()) + " " + label->Key() + " \"" + label->text + "\"";
            if (!rect) {
                fit.faults.push_back(where + " has no rect");
                continue;
            }
            const engine::UiRect area = ui.RectOf(*rect);
            // At one pixel per canvas unit, widths and heights come out in canvas units.
            const engine::Text::Layout& layout = label->LayoutFor(ui.Fonts(), area.Width(), 1.0f);
            float widest = 0.0f;
            for (const float width : layout.lineWidths) widest = std::max(widest, width);
            if (widest > area.Width() * 1.01f) {
                fit.faults.push_back(where + " is " + std::to_string(widest) + " wide in " + std::to_string(area.Width()));
            }
            if (layout.height > area.Height() * 1.01f) {
                fit.faults.push_back(where + " takes " + std::to_string(layout.lineWidths.size()) + " lines, " +
                                     std::to_string(layout.height) + " high in " + std::to_string(area.Height()));
            }
            for (const engine::Text::PlacedGlyph& glyph : layout.glyphs) {
                if (glyph.codepoint == ' ') continue;
                if (!ui.Fonts().GetGlyph(layout.family, label->bold, layout.pixelSize, glyph.codepoint).provided) {
                    fit.faults.push_back(where + " has a character no face draws: U+" + std::to_string(glyph.codepoint));
                }
            }
        }
    }
    return fit;
}

}  // namespace testing_support
