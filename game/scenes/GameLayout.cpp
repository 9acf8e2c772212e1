#include "game/scenes/GameLayout.h"

#include <algorithm>
#include <cmath>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/stage/Door.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Friend.h"
#include "game/stage/Heart.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

// A figure's extent about its own origin (feet on the floor), world units, with room for its poses.
constexpr Vector3 kFigureMin{-0.38f, -0.02f, -0.27f};
constexpr Vector3 kFigureMax{0.38f, 1.58f, 0.27f};
// The door's extent about its hinge.
constexpr Vector3 kDoorMin{-0.95f, -0.02f, -0.09f};
constexpr Vector3 kDoorMax{0.05f, 1.96f, 0.09f};
// Where the avatar is dealt, for the framing before the first deal.
constexpr Vector3 kAvatarSpawn{-1, 1.04f, 1.5f};
// The stage's height on the design's 720 x 1280 screen, layout units. An upright window's table leaves the
// stage at most this much below the HUD (the cards keep their places); the figures then grow into all the
// room up to the HUD's centre stack. In landscape it bounds how large the figures grow.
constexpr float kDesignStageHeight = 400;
// Width over height of the stage's content (figures and door side by side), for sharing a landscape window.
constexpr float kStageAspect = 1.6f;
// In landscape the figures may grow this much past their design height, and no more: closer than that, the
// stage camera's perspective makes the near figure loom over the far one.
constexpr float kLandscapeStageGrowth = 1.1f;
// Cards lie a little apart from their shadows and lift as they turn: room kept around the dealt cards, world
// units.
constexpr float kTableMargin = 0.08f;
constexpr float kShadowRoom = 0.06f;
// The row of hearts at its own scale 1: five hearts 0.3 apart, each 0.27 wide.
constexpr float kHeartRowWidth = 1.47f;
constexpr float kHeartSpacing = 0.3f;
constexpr float kHeartSide = 0.27f;
// A heart's side, layout units (18 pixels on a 360 x 640 phone).
constexpr float kHeartRowSide = 36;
// The smallest side of a HUD control (the aids), layout units: a window whose interface would draw it
// smaller than a finger needs gets a HUD of its own scale.
constexpr float kSmallestControl = 90;

Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0 && a.height <= 0)
        return b;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The screen rectangle of a box given in `t`'s local frame, through camera `cam`.
Rect ProjectBox(const Camera::Projection& cam, const Transform& t, Vector3 lo, Vector3 hi) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 p = cam.WorldToScreenPoint(t.TransformPoint(local));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The same for a box about a world point, unturned.
Rect ProjectWorldBox(const Camera::Projection& cam, Vector3 at, Vector3 lo, Vector3 hi) {
    const Camera::Projection::Extent e = cam.ScreenExtent(at + lo, at + hi);
    return {e.min.x, e.min.y, e.max.x - e.min.x, e.max.y - e.min.y};
}

// Places a widget's centre at window pixel `centre` (anchored at its canvas's top-left corner).
void PlaceAt(RectTransform& rect, Vector2 centre, float scale) {
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {centre.x / scale, -centre.y / scale};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void GameLayout::AddHudControl(RectTransform& control, HudSlot slot, Vector2 footprint) {
    controls_.push_back({Ref<RectTransform>(control), slot,
                         footprint.x > 0 && footprint.y > 0 ? footprint : control.sizeDelta});
}

void GameLayout::OnFrame() {
    const Screen& s = engine().screen;
    Player* avatar = Avatar();
    if (s.width != laidWidth_ || s.height != laidHeight_ || avatar != laidAvatar_.get())
        Apply();
}

Player* GameLayout::Avatar() const {
    return GameSystem::instance ? GameSystem::instance->player.get() : nullptr;
}

void GameLayout::PlaceHud(Regions& r) {
    const float k = r.scale, margin = 20 * k, gap = 12 * k, rowCentre = 90 * k;
    const float w = static_cast<float>(r.width);
    auto items = [this](HudSlot slot) {
        std::vector<const Control*> out;
        for (const Control& c : controls_)
            if (c.slot == slot && c.rect && c.rect->sceneObject().activeSelf())
                out.push_back(&c);
        return out;
    };
    float bottom = 0;
    r.controls.clear();
    r.foot = 0;
    auto place = [&](const Control& c, Vector2 centre, Vector2 size) {
        PlaceAt(*c.rect, centre, k);
        r.controls.push_back({centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y});
        if (c.slot != HudSlot::Aids)
            r.foot = std::max(r.foot, centre.y + size.y / 2);
    };
    // A row of controls on the line at `cy`, from `x` to the right or (inwards from the right edge) to the
    // left; returns where the next one would start, a gap past the last.
    auto row = [&](const std::vector<const Control*>& list, float x, bool leftwards, float cy) {
        for (const Control* c : list) {
            Vector2 size = c->footprint * k;
            place(*c, {leftwards ? x - size.x / 2 : x + size.x / 2, cy}, size);
            x = leftwards ? x - size.x - gap : x + size.x + gap;
            bottom = std::max(bottom, cy + size.y / 2);
        }
        return x;
    };
    auto widthOf = [&](const std::vector<const Control*>& list) {
        float total = 0;
        for (const Control* c : list)
            total += c->footprint.x * k;
        return list.empty() ? 0.0f : total + gap * static_cast<float>(list.size() - 1);
    };
    const std::vector<const Control*> left = items(HudSlot::Left), centre = items(HudSlot::Center),
                                      right = items(HudSlot::Right), aids = items(HudSlot::Aids);
    float rightBottom = 0;  // the foot of the Right stack
    if (r.columns) {
        // Down the sides and the middle; the aids continue the Right stack's column, as wide as its widest
        // control (the skip's slot, in whose middle the button stands once it has slid in).
        std::vector<const Control*> rightColumn = right;
        rightColumn.insert(rightColumn.end(), aids.begin(), aids.end());
        float columnWidth = 0;
        for (const Control* c : rightColumn)
            columnWidth = std::max(columnWidth, c->footprint.x * k);
        float inner = margin, outer = w - margin;
        for (int side = 0; side < 3; ++side) {
            const std::vector<const Control*>& list = side == 0 ? left : side == 1 ? rightColumn : centre;
            float y = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                Vector2 size = list[i]->footprint * k;
                float cy = i == 0 ? rowCentre : y + gap + size.y / 2;
                float cx = side == 0 ? margin + size.x / 2 : side == 1 ? w - margin - columnWidth / 2 : w / 2;
                place(*list[i], {cx, cy}, size);
                y = cy + size.y / 2;
                bottom = std::max(bottom, y);
                if (side == 0)
                    inner = std::max(inner, cx + size.x / 2);
                if (side == 1)
                    outer = std::min(outer, cx - std::min(size.x, columnWidth) / 2);
            }
            if (side == 2)
                r.centreBottom = y;
        }
        r.hud = {0, 0, w, r.centreBottom + gap};
        r.middle = {inner + gap, r.centreBottom + gap, std::max(1.0f, outer - inner - 2 * gap), 0};
        return;
    }
    if (!r.landscape) {
        // Downwards: the first control of a stack centred on the top row, each next one under the one before.
        // On a tiny upright window the aids continue the Right stack down the edge: a row of them would
        // leave the figures only the room beside it. The band along the top still ends where that row
        // would, so the table keeps its room; the stage keeps clear of the column.
        std::vector<const Control*> rightColumn = right;
        float band = 0, stackFoot = 0;  // the foot of everything but the aids, of the Right stack
        if (r.aidsDown)
            rightColumn.insert(rightColumn.end(), aids.begin(), aids.end());
        for (HudSlot slot : {HudSlot::Left, HudSlot::Center, HudSlot::Right}) {
            const std::vector<const Control*>& list = slot == HudSlot::Left     ? left
                                                      : slot == HudSlot::Center ? centre
                                                                                : rightColumn;
            float y = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                Vector2 size = list[i]->footprint * k;
                float cy = i == 0 ? rowCentre : y + gap + size.y / 2;
                float cx = slot == HudSlot::Left    ? margin + size.x / 2
                           : slot == HudSlot::Right ? w - margin - size.x / 2
                                                    : w / 2;
                place(*list[i], {cx, cy}, size);
                y = cy + size.y / 2;
                bottom = std::max(bottom, y);
                if (slot != HudSlot::Right || i < right.size())
                    band = std::max(band, y);
                if (slot == HudSlot::Right && i < right.size())
                    stackFoot = y;
            }
            if (slot == HudSlot::Right)
                rightBottom = y;
            if (slot == HudSlot::Center)
                r.centreBottom = y;
        }
        if (r.aidsDown) {
            float tallest = 0;
            for (const Control* c : aids)
                tallest = std::max(tallest, c->footprint.y * k);
            r.hud = {0, 0, w, (aids.empty() ? band : std::max(band, stackFoot + gap + tallest)) + gap};
            return;
        }
    } else {
        // One row along the top: the Left stack inwards from the left edge, the Right one inwards from the
        // right edge, and the Center group centred in what lies between them.
        const float leftEnd = row(left, margin, false, rowCentre);
        const float rightInner = row(right, w - margin, true, rowCentre);
        for (const Control* c : right)
            rightBottom = std::max(rightBottom, rowCentre + c->footprint.y * k / 2);
        const float centreWidth = widthOf(centre);
        // The aids continue the Right stack's row while the centre still fits beside them; on a narrower
        // window they take a row of their own under it, as in portrait.
        const bool aidsInRow = aids.empty() || centreWidth <= rightInner - widthOf(aids) - gap - leftEnd;
        // Placed from the right, so the last aid stands next to the Right stack, as the reading order has
        // them.
        const std::vector<const Control*> fromRight(aids.rbegin(), aids.rend());
        float x = aidsInRow ? row(fromRight, rightInner, true, rowCentre) : rightInner;
        const float spanLeft = leftEnd, spanRight = x + gap;
        float start = (w - centreWidth) / 2;
        if (centreWidth <= spanRight - spanLeft)
            start = std::clamp(start, spanLeft, spanRight - centreWidth);
        row(centre, start, false, rowCentre);
        if (aidsInRow) {
            r.hud = {0, 0, w, bottom + gap};
            return;
        }
    }
    // The aids: a right-aligned row under the Right stack.
    float x = w - margin;
    for (auto it = aids.rbegin(); it != aids.rend(); ++it) {
        Vector2 size = (*it)->footprint * k;
        float cy = (rightBottom > 0 ? rightBottom : margin) + gap + size.y / 2;
        place(**it, {x - size.x / 2, cy}, size);
        x -= size.x + gap;
        bottom = std::max(bottom, cy + size.y / 2);
    }
    r.hud = {0, 0, w, bottom + gap};
}

Rect GameLayout::TableBounds() const {
    Rect b{};
    bool any = false;
    if (cardManager)
        for (const Ref<Card>& c : cardManager->cards) {
            if (!c)
                continue;
            Vector3 sc = c->transform().localScale();
            float hw = Card::kSize.x * 0.5f * sc.x, hh = Card::kSize.y * 0.5f * sc.y;
            Rect one{c->pos.x - hw, c->pos.y - hh, 2 * hw, 2 * hh};
            b = any ? Union(b, one) : one;
            any = true;
        }
    if (!any)
        b = {-1.87f, -3.5f, 3.74f, 4.17f};  // the largest table, before a level is dealt
    return {b.x - kTableMargin, b.y - kTableMargin - kShadowRoom, b.width + 2 * kTableMargin + kShadowRoom,
            b.height + 2 * kTableMargin + kShadowRoom};
}

Vector3 GameLayout::TableWorldAt(Vector2 screen, float z) const {
    Ray ray = tableCamera->ScreenPointToRay(screen);
    float t = std::abs(ray.direction.z) > 1e-6f ? (z - ray.origin.z) / ray.direction.z : 0;
    Vector3 p = ray.origin + ray.direction * t;
    return {p.x, p.y, z};
}

void GameLayout::FrameTable(const Regions& r, const Rect& bounds) {
    if (!tableCamera)
        return;
    const float k = r.scale, margin = 8 * k;
    // The design's size of a world unit on the table; a table is drawn smaller only when it must be.
    // At the interface's scale (a tiny window's larger HUD leaves the cards as large as they were).
    const float designUnit =
        Screen::kReferenceHeight * Screen::ScaleFor(r.width, r.height) / (2 * kDesignTableHalfHeight);
    float unit = std::min({designUnit, std::max(1.0f, r.table.width - 2 * margin) / bounds.width,
                           std::max(1.0f, r.table.height - 2 * margin) / bounds.height});
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    tableCamera->orthographicSize = h / (2 * unit);
    // Centred across its region; in portrait it hangs under the stage, in landscape it is centred.
    float centreX = r.table.x + r.table.width / 2;
    float top = r.landscape ? r.table.y + (r.table.height - bounds.height * unit) / 2 : r.table.y + margin;
    float centreY = top + bounds.height * unit / 2;
    Vector2 world{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    Vector3 p = tableCamera->transform().position();
    tableCamera->transform().SetPosition(
        {world.x - (centreX - w / 2) / unit, world.y + (centreY - h / 2) / unit, p.z});
}

float GameLayout::StageFieldOfView(int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const float designAspect = Screen::kReferenceWidth / Screen::kReferenceHeight;
    if (aspect <= 0 || aspect >= designAspect)
        return kStageFieldOfView;
    const float t = std::tan(kStageFieldOfView * 0.5f * kDeg2Rad) * designAspect / aspect;
    return 2 * std::atan(t) / kDeg2Rad;
}

GameLayout::StageFrame GameLayout::FrameStage(const Regions& r, Vector2 hearts, bool heartsBeside) {
    if (!stageCamera)
        return {};
    Transform& cam = stageCamera->transform();
    stageCamera->fieldOfView = StageFieldOfView(r.width, r.height);
    cam.SetRotation(Quaternion::Identity());
    Player* avatar = Avatar();
    const Vector3 avatarAt = avatar ? avatar->transform().position() : kAvatarSpawn;
    const Vector3 friendAt = friend_ ? friend_->transform().position() : Vector3{0.7f, 1.04f, 1.9f};
    const Vector3 doorAt = door ? door->transform().position() : Vector3{1.5f, 1.04f, 2.4f};
    const float k = r.scale, margin = 8 * k;
    // The avatar, the friend and the door on screen, and the row of hearts, which covers none of them in
    // any pose: over the gap between the two figures, clear above their heads (and the door's top where it
    // reaches that far), or beside the door at the height of the heads.
    Rect boxes[4];
    auto extent = [&] {
        const Camera::Projection projection(*stageCamera);
        boxes[0] = ProjectWorldBox(projection, avatarAt, kFigureMin, kFigureMax);
        boxes[1] = ProjectWorldBox(projection, friendAt, kFigureMin, kFigureMax);
        boxes[2] = ProjectWorldBox(projection, doorAt, kDoorMin, kDoorMax);
        Rect& row = boxes[3];
        const float heads = std::min(boxes[0].y, boxes[1].y);
        if (heartsBeside) {
            row = {boxes[2].x + boxes[2].width + margin, heads, hearts.x, hearts.y};
        } else {
            row = {(boxes[0].x + boxes[0].width + boxes[1].x - hearts.x) / 2, 0, hearts.x, hearts.y};
            float bottom = heads;
            if (row.x < boxes[2].x + boxes[2].width && boxes[2].x < row.x + row.width)
                bottom = std::min(bottom, boxes[2].y);
            row.y = bottom - margin - row.height;
        }
        return Union(Union(Union(boxes[0], boxes[1]), boxes[2]), row);
    };
    const float maxHeight = r.landscape ? kDesignStageHeight * k * kLandscapeStageGrowth : 1e9f;
    // Whether the figures and the door, as last projected, stand clear of every HUD control.
    auto clearOfHud = [&] {
        for (const Rect& c : r.controls) {
            const Rect room{c.x - margin, c.y - margin, c.width + 2 * margin, c.height + 2 * margin};
            for (const Rect& b : boxes)
                if (Overlaps(b, room))
                    return false;
        }
        return true;
    };
    const float midZ = (avatarAt.z + doorAt.z) / 2, nearZ = avatarAt.z + kFigureMin.z;
    const float t = std::tan(stageCamera->fieldOfView * 0.5f * kDeg2Rad);
    const float h = static_cast<float>(r.height);
    Vector2 aim{r.stage.x + r.stage.width / 2, r.stage.y + r.stage.height / 2};
    // Moves the camera across so that the content's middle (or, in portrait, its feet) sits where it should.
    auto centre = [&](Vector3 c) {
        for (int i = 0; i < 4; ++i) {
            cam.SetPosition(c);
            Rect e = extent();
            float pixelsPerUnit = h / (2 * (midZ - c.z) * t);
            float targetY = r.landscape ? aim.y : r.stage.y + r.stage.height - margin - e.height / 2;
            c.x -= (aim.x - (e.x + e.width / 2)) / pixelsPerUnit;
            c.y += (targetY - (e.y + e.height / 2)) / pixelsPerUnit;
        }
        cam.SetPosition(c);
        return c;
    };
    // How far across the content, as last projected, may move to stand clear of the HUD's controls at the
    // sides and stay in its region: the smallest such shift, pixels, or false when none exists.
    const float pad = margin + 2 * k;
    auto findShift = [&](const Rect& e, float& shift) {
        const float lo = r.stage.x + margin - e.x, hi = r.stage.x + r.stage.width - margin - (e.x + e.width);
        auto allowed = [&](float s) {
            if (s < lo || s > hi)
                return false;
            for (const Rect& c : r.controls)
                for (const Rect& b : boxes)
                    if (b.y < c.y + c.height + margin && c.y - margin < b.y + b.height &&
                        s > c.x - pad - (b.x + b.width) && s < c.x + c.width + pad - b.x)
                        return false;
            return true;
        };
        bool found = false;
        auto consider = [&](float s) {
            if ((!found || std::abs(s) < std::abs(shift)) && allowed(s)) {
                shift = s;
                found = true;
            }
        };
        consider(lo);
        consider(hi);
        for (const Rect& c : r.controls)
            for (const Rect& b : boxes) {
                consider(c.x - pad - (b.x + b.width));
                consider(c.x + c.width + pad - b.x);
            }
        return found;
    };
    const float centreX = aim.x;
    const float left = r.stage.x + margin - 0.5f, right = r.stage.x + r.stage.width - margin + 0.5f;
    float bestShift = 0;
    Vector3 c{(avatarAt.x + doorAt.x) / 2, avatarAt.y + 0.8f, 0};
    // The nearest distance at which the content fits its region. Each try starts from the last shift that
    // fitted: near the answer the content needs about the same one.
    float nearD = 0.8f, farD = 80;
    for (int i = 0; i < 24; ++i) {
        float d = (nearD + farD) / 2;
        c.z = nearZ - d;
        aim.x = centreX + bestShift;
        c = centre(c);
        Rect e = extent();
        bool fits = e.width <= r.stage.width - 2 * margin && e.height <= r.stage.height - 2 * margin &&
                    e.height <= maxHeight;
        float shift = bestShift;
        // Across, as little as will do, towards the side whose controls leave more room; the second try
        // corrects the first (the near avatar moves a little more than the far door as the camera moves).
        for (int tries = 0; fits && !(e.x >= left && e.x + e.width <= right && clearOfHud()); ++tries) {
            float more = 0;
            fits = tries < 2 && findShift(e, more);
            if (fits) {
                shift += more;
                aim.x = centreX + shift;
                c = centre(c);
                e = extent();
            }
        }
        if (fits)
            bestShift = shift;
        (fits ? farD : nearD) = d;
    }
    c.z = nearZ - farD;
    aim.x = centreX + bestShift;
    centre(c);
    extent();
    return {boxes[3], boxes[0].height};
}

float GameLayout::HeartRowScale(const Regions& r) const {
    if (!tableCamera)
        return 1;
    const float unit = static_cast<float>(r.height) / (2 * tableCamera->orthographicSize);
    return std::clamp(kHeartRowSide * r.scale / (kHeartSide * unit), 0.4f, 2.0f);
}

void GameLayout::PlaceHearts(float scale, const Rect& row) {
    if (!tableCamera || !lifeManager)
        return;
    // Drawn by the table camera over the stage, its middle heart at the middle of its room.
    Transform& hearts = lifeManager->transform();
    Vector3 p = TableWorldAt({row.x + row.width / 2, row.y + row.height / 2}, hearts.position().z);
    hearts.SetLocalScale({scale, scale, scale});
    hearts.SetPosition({p.x - 2 * kHeartSpacing * scale, p.y, p.z});
}

void GameLayout::HandOffPoints() {
    Player* avatar = Avatar();
    if (!avatar || !cardManager || !stageCamera || !tableCamera)
        return;
    // The design hands a pair over at table x -1 and a height per kind. On the design's screen those points
    // lie on the figure; found there once, the same points of the figure are looked up through today's
    // framing.
    const Parameters& p = Parameters::Entity();
    const float designAspect = Screen::kReferenceWidth / Screen::kReferenceHeight;
    const float t = std::tan(kStageFieldOfView * 0.5f * kDeg2Rad);
    const Vector3 at = avatar->transform().position();
    const float depth = at.z - kDesignStagePosition.z;
    const Camera::Projection stage(*stageCamera);
    for (const Ref<Card>& c : cardManager->cards) {
        if (!c)
            continue;
        int kind = static_cast<int>(c->clothesType) - 1;
        if (kind < 0 || kind >= static_cast<int>(p.cardFinalPosY.size()))
            continue;
        const float ndcX = (-1 - kDesignTablePosition.x) / (kDesignTableHalfHeight * designAspect);
        const float ndcY = (p.cardFinalPosY[static_cast<std::size_t>(kind)] - kDesignTablePosition.y) /
                           kDesignTableHalfHeight;
        Vector3 onFigure{kDesignStagePosition.x + ndcX * depth * t * designAspect,
                         kDesignStagePosition.y + ndcY * depth * t, at.z};
        Vector3 screen = stage.WorldToScreenPoint(onFigure);
        Vector3 target = TableWorldAt({screen.x, screen.y}, c->pos.z);
        c->playerX = target.x;
        c->finalPosY = target.y;
    }
}

void GameLayout::Apply() {
    const Screen& s = engine().screen;
    laidWidth_ = s.width;
    laidHeight_ = s.height;
    laidAvatar_ = Ref<Player>();
    if (Player* avatar = Avatar())
        laidAvatar_ = Ref<Player>(*avatar);
    // Laid out in place: the list of controls keeps its room from one layout to the next.
    Regions& r = regions_;
    r.centreBottom = 0;
    r.width = std::max(1, s.width);
    r.height = std::max(1, s.height);
    r.scale = Screen::ScaleFor(r.width, r.height);
    r.landscape = r.width > r.height;
    r.columns = false;
    r.aidsDown = false;
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    const float bannerHeight = Screen::BannerHeight(r.width, r.height);
    r.banner = {0, h - bannerHeight, w, bannerHeight};
    if (r.scale * kSmallestControl < kFinger && !r.landscape) {
        // A tiny window: the HUD at a finger's size, as far as the window holds its columns; an upright one
        // tall enough keeps the phone's stacks along the top. (A tiny one on its side keeps its row: the
        // columns would leave its result screens no room above the figures.)
        float tallest = 0;  // a column's height, layout units
        for (HudSlot slot : {HudSlot::Left, HudSlot::Right}) {
            float column = 90 - 12;  // PlaceHud's first row centre, less one gap
            for (const Control& c : controls_)
                if (c.rect && c.rect->sceneObject().activeSelf() &&
                    (c.slot == slot || (slot == HudSlot::Right && c.slot == HudSlot::Aids)))
                    column += 12 + c.footprint.y;
            tallest = std::max(tallest, column + 20);
        }
        r.scale = std::max(r.scale, std::min(kFinger / kSmallestControl, (h - bannerHeight) / tallest));
        r.columns = h < 1.4f * w;
        r.aidsDown = !r.columns;
    }
    const float fixedScale = r.scale > Screen::ScaleFor(r.width, r.height) ? r.scale : 0;
    for (const Control& c : controls_)
        if (Canvas* canvas = c.rect ? c.rect->canvas() : nullptr)
            canvas->fixedScale = fixedScale;
    for (const Ref<Canvas>& canvas : withHud)
        if (canvas)
            canvas->fixedScale = fixedScale;
    PlaceHud(r);
    Rect area{0, r.hud.height, w, std::max(1.0f, h - bannerHeight - r.hud.height)};
    if (r.columns) {
        area = {r.middle.x, r.middle.y, r.middle.width, std::max(1.0f, h - bannerHeight - r.middle.y)};
        r.middle.height = area.height;
        // Side by side where the room between the columns is clearly wider than it is tall.
        r.landscape = area.width > 1.4f * area.height;
    }
    const Rect bounds = TableBounds();
    const float k = r.scale, margin = 8 * k;
    // At the interface's scale (a tiny window's larger HUD leaves the cards as large as they were).
    const float designUnit =
        Screen::kReferenceHeight * Screen::ScaleFor(r.width, r.height) / (2 * kDesignTableHalfHeight);
    if (!r.landscape) {
        // The table takes what it needs at the design's size; the stage keeps at least a quarter of the rest.
        float unit = std::min(designUnit, (area.width - 2 * margin) / bounds.width);
        float need = bounds.height * unit + 2 * margin;
        float stageHeight =
            std::clamp(area.height - need, area.height * 0.25f, kDesignStageHeight * k + 2 * margin);
        // Every card under the HUD's controls (the aids' column reaches below the band).
        if (r.aidsDown)
            for (const Rect& c : r.controls)
                stageHeight = std::clamp(c.y + c.height + margin - area.y, stageHeight, area.height - 1);
        r.table = {area.x, area.y + stageHeight, area.width, area.height - stageHeight};
        // The stage takes all the room above the table up to the HUD's centre stack; the figures keep clear
        // of the controls at the sides.
        const float stageTop = std::min(r.centreBottom + margin, r.table.y);
        r.stage = {area.x, stageTop, area.width, r.table.y - stageTop};
    } else {
        // Side by side, in the shares their shapes ask for at the full height; the table takes what is left.
        float stageWidth =
                  kStageAspect * std::min(area.height, kDesignStageHeight * k * kLandscapeStageGrowth) +
                  2 * margin,
              tableWidth = bounds.width / bounds.height * area.height;
        float share = std::min(1.0f, area.width / (stageWidth + tableWidth));
        stageWidth *= share;
        r.stage = {area.x, area.y, stageWidth, area.height};
        r.table = {area.x + stageWidth, area.y, area.width - stageWidth, area.height};
    }
    FrameTable(r, bounds);
    // The stage camera films the end of the level from its own poses; it is framed only while the table
    // plays.
    if (!Status::isDisplayedResult) {
        // The hearts at their size on the table's framing; the stage keeps room for them.
        const float heartScale = HeartRowScale(r);
        const float unit = h / (2 * (tableCamera ? tableCamera->orthographicSize : 1.0f));
        const Vector2 hearts = Vector2{kHeartRowWidth, kHeartSide} * (heartScale * unit);
        // Over the figures; on a tiny square window's short stage beside them where that leaves them
        // larger.
        StageFrame frame = FrameStage(r, hearts, false);
        if (r.columns) {
            const StageFrame beside = FrameStage(r, hearts, true);
            frame = beside.figureHeight > frame.figureHeight ? beside : FrameStage(r, hearts, false);
        }
        PlaceHearts(heartScale, frame.hearts);
    } else if (stageCamera) {
        stageCamera->fieldOfView = StageFieldOfView(r.width, r.height);
    }
    HandOffPoints();
}

namespace {
// Whether anything shown under `o` is drawn: a picture or a text.
bool DrawsInside(const SceneObject& o) {
    for (const auto& ch : o.children()) {
        if (!ch->activeSelf())
            continue;
        auto* image = ch->GetComponent<Image>();
        auto* text = ch->GetComponent<Text>();
        if ((image && image->enabled && image->color.a > 0.01f) ||
            (text && text->enabled && !text->text.empty() && text->color.a > 0.01f) || DrawsInside(*ch))
            return true;
    }
    return false;
}
}  // namespace

GameLayout::Report GameLayout::Describe(Engine& engine, bool bannerShown) {
    Report out;
    const Screen& s = engine.screen;
    out.width = s.width;
    out.height = s.height;
    GameSystem* game = GameSystem::instance.get();
    if (game && game->puzzleCamera && game->puzzleCamera->enabled &&
        game->puzzleCamera->sceneObject().activeInHierarchy() && game->cardManager) {
        const Camera::Projection cam(*game->puzzleCamera);
        for (const Ref<Card>& c : game->cardManager->cards) {
            if (!c || !c->sceneObject().activeInHierarchy())
                continue;
            Vector3 sc = c->transform().lossyScale();
            Vector3 half{Card::kSize.x * 0.5f * sc.x, Card::kSize.y * 0.5f * sc.y, 0};
            out.cards.push_back({static_cast<int>(c->clothesType) * 100 + c->id,
                                 ProjectWorldBox(cam, c->transform().position(), -half, half)});
        }
    }
    if (game && game->dramaCamera) {
        if (auto* cam = game->dramaCamera->GetComponent<Camera>()) {
            if (game->player)
                out.characters.push_back(
                    {"avatar",
                     ProjectBox(Camera::Projection(*cam), game->player->transform(), kFigureMin, kFigureMax),
                     true, false, "stage"});
            if (game->friend_)
                out.characters.push_back(
                    {"friend",
                     ProjectBox(Camera::Projection(*cam), game->friend_->transform(), kFigureMin, kFigureMax),
                     true, false, "stage"});
            if (game->door && !Status::isDisplayedResult)
                out.characters.push_back(
                    {"door",
                     ProjectBox(Camera::Projection(*cam), game->door->transform(), kDoorMin, kDoorMax), true,
                     false, "stage"});
        }
    }
    // The row of lives, drawn by the table camera over the stage: where its hearts stand at full size.
    if (game && game->lifeManager && game->puzzleCamera && !Status::isDisplayedResult) {
        const Camera::Projection cam(*game->puzzleCamera);
        Rect row{};
        for (const Ref<Heart>& heart : game->lifeManager->hearts) {
            if (!heart)
                continue;
            const float half = kHeartSide / 2 * heart->transform().lossyScale().x;
            row = Union(
                row, ProjectWorldBox(cam, heart->transform().position(), {-half, -half, 0}, {half, half, 0}));
        }
        if (row.width > 0)
            out.characters.push_back({"hearts", row, true, false, "stage"});
    }
    // Every widget of every canvas, in scene order.
    std::vector<Canvas*> canvases;
    auto collect = [&](const Scene& scene) {
        for (const auto& root : scene.roots())
            if (auto* c = root->GetComponent<Canvas>())
                canvases.push_back(c);
    };
    if (engine.activeScene())
        collect(*engine.activeScene());
    collect(engine.surviving());
    std::string group;
    auto visit = [&](auto& self, SceneObject& o, const std::string& parentName, bool shown) -> void {
        shown = shown && o.activeSelf();
        auto* rect = o.GetComponent<RectTransform>();
        auto* image = o.GetComponent<Image>();
        auto* text = o.GetComponent<Text>();
        auto* button = o.GetComponent<Button>();
        auto* toggle = o.GetComponent<Toggle>();
        if (rect && (image || text || button || toggle)) {
            Rect r = rect->ScreenRect();
            bool sized = r.width > 0.5f && r.height > 0.5f;
            // A see-through button is the press area of what is drawn on it (a shop item's price tag).
            bool drawn = (image && image->enabled && image->color.a > 0.01f) ||
                         (text && text->enabled && !text->text.empty() && text->color.a > 0.01f) ||
                         (button && button->enabled && (!image || DrawsInside(o)));
            // What the player cannot see is not offered to a finger, even where a press would be taken.
            bool pressable = shown && sized && drawn &&
                             ((button && button->enabled && button->interactable) ||
                              (toggle && toggle->enabled && toggle->interactable));
            std::string name = pressable || parentName.empty() ? o.name() : parentName + "/" + o.name();
            out.widgets.push_back(
                {name, r, shown && sized && drawn, pressable, group, text ? text->renderedLines : 0});
        }
        for (const auto& ch : o.children())
            self(self, *ch, rect && o.GetComponent<Canvas>() == nullptr ? o.name() : std::string(), shown);
    };
    for (Canvas* c : canvases) {
        group = c->sceneObject().name();
        visit(visit, c->sceneObject(), "", c->enabled);
    }
    const float bannerHeight = Screen::BannerHeight(s.width, s.height);
    out.widgets.push_back(
        {"banner",
         {0, static_cast<float>(s.height) - bannerHeight, static_cast<float>(s.width), bannerHeight},
         bannerShown,
         false,
         "banner"});
    return out;
}

}  // namespace wp
