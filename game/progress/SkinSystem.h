// The shop scene's controller: starts the scene, lists the skins before the first frame, and lists the
// backgrounds the first time the player switches lists.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace wp {

class SkinButton;
class Text;
class Toggle;

class SkinSystem : public Component {
public:
    // The kind of a shop item.
    enum class Type { None = 0, Skin = 1, Background = 2 };

    // Set by the layout.
    Ref<Text> titleText;
    Template<SkinButton> skinButtonTemplate;  // the item, in the owned look
    Ref<SceneObject> skinContent;             // holds the skin items, arranged in id order
    Ref<SceneObject> backgroundContent;       // holds the background items
    Ref<Toggle> skinToggle;                   // on while the skin list is chosen
    Ref<SceneObject> getCoinsButton;          // laid out; the shop does not drive it

    bool isFirstToggleChanged = false;  // the background list has been built
    Ref<SkinButton> skinButton;         // the item being set up

    // The toggle's value-changed handler: sets the title, and builds the background list the first time.
    void OnToggleChanged();

    // "skin" or "background", as item names and the state dump spell the kinds.
    static const char* KindName(Type type);

protected:
    // Runs the start-up configuration for the shop, which reads the save file.
    void OnCreated() override;
    // Builds the skin list.
    void OnBeforeFirstFrame() override;

private:
    void BuildList(Type type, const std::vector<std::string>& pictures, SceneObject& content);
};

}  // namespace wp
