#include "gridlet/screens/DialogLayout.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace gridlet::screens {

void RebuildDialogLayout(engine::scene::RectTransform& layoutRoot) {
    std::vector<engine::ui::VerticalLayoutGroup*> groups =
        layoutRoot.GetObject().GetComponentsInChildren<engine::ui::VerticalLayoutGroup>();
    // Hierarchy order puts parents first: inner lists must know their places before the
    // lists that hold them.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        (*it)->RebuildImmediate();
    }
    if (auto* own = layoutRoot.GetObject().GetComponent<engine::ui::VerticalLayoutGroup>();
        own != nullptr && own->IsActiveAndEnabled()) {
        layoutRoot.SetSize({layoutRoot.GetRect().width, own->ContentHeight()});
        own->RebuildImmediate();
    }
}

}  // namespace gridlet::screens
