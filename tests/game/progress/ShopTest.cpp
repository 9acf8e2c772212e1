// The shop in the real "Skin" scene: item states of a new game, prices and their pictures, buying with
// exactly the price, equipping within one kind, the background list built once, ids beyond the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "game/progress/PurchaseButton.h"
#include "game/progress/SkinButton.h"
#include "game/progress/SkinButtonsManager.h"
#include "game/progress/SkinSystem.h"
#include "tests/game/progress/EconomyGame.h"

namespace wp {
namespace {

using test::EconomyGame;
using Type = SkinSystem::Type;

// Opens the "Skin" scene on a save that the test may alter first, then drives it through scene
// objects found by name. Results are read from three places: the item widgets, the live
// SaveDataManager::saveData and the save read back by game.Stored(). Open has to come before any
// lookup, and ShowBackgrounds before a background item is looked up, because the background list
// stays empty until the toggle is first pressed.
class ShopTest : public ::testing::Test {
protected:
    // Opens the shop with the day's bonus already taken, so that its dialog stays closed.
    template <class F>
    void Open(F change) {
        game.Open("Skin", [&](SaveData& s) {
            s.dailyBonusEarnedDate = "2024/03/05";
            // Runs after the date is set, so a test's own changes have the last word.
            change(s);
        });
    }
    void Open() {
        Open([](SaveData&) {});
    }
    // Builds the object name from kind and id, the same pattern as the "item:background:0" that
    // tests press directly.
    SkinButton& Item(Type type, int id) {
        return game.Get<SkinButton>(std::string("item:") + SkinSystem::KindName(type) + ":" +
                                    std::to_string(id));
    }
    // The three predicates tell the states apart: an equipped item is neither tappable nor
    // buyable, a locked one is buyable, and an owned but unequipped one is tappable.
    bool Equipped(SkinButton& item) { return item.SelectedObject->activeSelf(); }
    bool Tappable(SkinButton& item) { return item.button->interactable; }
    bool Buyable(SkinButton& item) { return item.purchaseButton->sceneObject().activeSelf(); }
    std::string Picture(SkinButton& item) { return item.purchaseButton->Picture()->sprite; }
    // Flips the toggle rather than setting it, so a second call goes back to the skins. A failed
    // ASSERT here returns from this helper, not from the calling test.
    void ShowBackgrounds() { ASSERT_TRUE(game.Get<Toggle>("toggle").Press()); }
    static const Parameters& p() { return Parameters::Entity(); }

    EconomyGame game;
};

TEST_F(ShopTest, ANewGameHasItemZeroEquippedAndTheRestLocked) {
    Open();
    ShowBackgrounds();
    for (Type type : {Type::Skin, Type::Background}) {
        const auto& list = type == Type::Skin ? SkinButtonsManager::instance->skinButtons
                                              : SkinButtonsManager::instance->backgroundButtons;
        const std::size_t size = type == Type::Skin ? p().skinSprites.size() : p().backgroundSprites.size();
        // Has to stop the test on a mismatch, since the loop below indexes the list up to this
        // size.
        ASSERT_EQ(list.size(), size);
        for (std::size_t id = 0; id < size; ++id) {
            SCOPED_TRACE(std::string(SkinSystem::KindName(type)) + " " + std::to_string(id));
            SkinButton& item = *list[id];
            EXPECT_EQ(item.skinId, static_cast<int>(id));
            EXPECT_EQ(Equipped(item), id == 0);
            EXPECT_EQ(item.isLocked, id != 0);
            EXPECT_EQ(Buyable(item), id != 0);
            // Holds for every id, for two reasons: item 0 is already equipped and the others are
            // locked.
            EXPECT_FALSE(Tappable(item));
            EXPECT_EQ(item.baseImage->color,
                      id == 0 ? p().equipedSkinButtonColor : p().lockedSkinButtonColor);
        }
    }
}

TEST_F(ShopTest, PricesAndTheirPicturesFollowKindAndId) {
    Open();
    ShowBackgrounds();
    struct Case {
        Type type;
        int id;
        int price;
        const char* picture;
    };
    // Skins 12 and 13 and backgrounds 6 and 7 are neighbours on either side of the step from the
    // normal to the premium price.
    for (const Case& c : {Case{Type::Skin, 1, p().skinPrice, "PriceNormal"},
                          Case{Type::Skin, 12, p().skinPrice, "PriceNormal"},
                          Case{Type::Skin, 13, p().premiumSkinPrice, "PricePremium"},
                          Case{Type::Background, 6, p().backgroundPrice, "PriceNormal"},
                          Case{Type::Background, 7, p().premiumBackgroundPrice, "PricePremium"}}) {
        SCOPED_TRACE(std::string(SkinSystem::KindName(c.type)) + " " + std::to_string(c.id));
        EXPECT_EQ(Item(c.type, c.id).GetPrice(), c.price);
        EXPECT_EQ(Picture(Item(c.type, c.id)), c.picture);
    }
}

// Even skin 1, which shows PriceNormal under the usual prices, turns premium here, so the picture
// depends on the price and not on the id alone.
TEST_F(ShopTest, EqualPricesShowThePremiumPictureOnEveryLockedSkin) {
    Parameters tuned = p();
    tuned.premiumSkinPrice = tuned.skinPrice;
    // Set before Open, so that the shop is built with the equal prices.
    Parameters::Set(tuned);
    Open();
    for (std::size_t id = 1; id < tuned.skinSprites.size(); ++id)
        EXPECT_EQ(Picture(Item(Type::Skin, static_cast<int>(id))), "PricePremium") << id;
}

TEST_F(ShopTest, BuyingWithExactlyThePriceEquipsAndSavesEverythingAtOnce) {
    Open([](SaveData& s) { s.coins = 200; });
    ShowBackgrounds();
    SkinButton& bought = Item(Type::Background, 3);
    // Ties the 200 coins above to the configured price. If that price is retuned, the test stops
    // here instead of failing later on the balance of 200 - 200 = 0.
    ASSERT_EQ(bought.GetPrice(), 200);
    ASSERT_TRUE(game.Press("buy:background:3"));

    EXPECT_EQ(game.Events("tapped_PurchaseButton"), 1);
    EXPECT_TRUE(Equipped(bought));
    EXPECT_FALSE(bought.isLocked);
    EXPECT_FALSE(Buyable(bought));
    // Bought and former are references held across the purchase, so the checks rely on the same
    // item objects being updated in place.
    SkinButton& former = Item(Type::Background, 0);
    EXPECT_FALSE(Equipped(former));
    EXPECT_TRUE(Tappable(former));
    EXPECT_EQ(former.baseImage->color, p().unlockedSkinButtonColor);
    // Skins and backgrounds have separate equipped ids, so buying a background must leave skin 0
    // equipped.
    EXPECT_TRUE(Equipped(Item(Type::Skin, 0)));
    SaveData stored = game.Stored();
    EXPECT_EQ(stored.coins, 0);
    EXPECT_TRUE(stored.hasBackgrounds[3]);
    EXPECT_EQ(stored.equipBackgroundId, 3);
    EXPECT_EQ(stored.equipSkinId, 0);

    // The former item is equipped again by a tap; the bought one keeps the owned look.
    ASSERT_TRUE(game.Press("item:background:0"));
    EXPECT_TRUE(Equipped(former));
    EXPECT_FALSE(Equipped(bought));
    EXPECT_TRUE(Tappable(bought));
    EXPECT_EQ(game.Stored().equipBackgroundId, 0);
}

TEST_F(ShopTest, TooFewCoinsChangeNothing) {
    Open([](SaveData& s) { s.coins = 199; });
    // Taken after Open, so the comparison at the end covers the whole save as it stood just before
    // the refused purchase.
    const SaveData before = game.Stored();
    ASSERT_TRUE(game.Press("buy:skin:1"));
    EXPECT_EQ(game.Events("tapped_PurchaseButton-NotEnoughCoins"), 1);
    EXPECT_EQ(game.Events("tapped_PurchaseButton"), 0);
    EXPECT_TRUE(Item(Type::Skin, 1).isLocked);
    EXPECT_EQ(SaveDataManager::saveData->coins, 199);
    EXPECT_EQ(game.Stored(), before);
}

// Whatever price a purchase is handed, the balance stays within zero and the top of its type.
TEST_F(ShopTest, APurchaseKeepsTheBalanceWithinItsBounds) {
    struct Case {
        std::int32_t coins;
        std::int32_t price;
        std::int32_t after;
        const char* item;  // a different one each time: the save carries the last purchase
    };
    // A negative price pays nothing out: 2147483647 - (-100) would overflow, and the balance of 0
    // stays 0 instead of growing. The lowest int is written as a subtraction because 2147483648
    // does not fit an int before the minus is applied.
    for (const Case& c : {Case{2147483647, -100, 2147483647, "buy:skin:1"}, Case{500, 500, 0, "buy:skin:2"},
                          Case{0, -2147483647 - 1, 0, "buy:skin:3"}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + std::to_string(c.price));
        Open([&](SaveData& s) { s.coins = c.coins; });
        PurchaseButton* buy = game.Object(c.item).GetComponent<PurchaseButton>();
        ASSERT_NE(buy, nullptr);
        // Calls the handler directly, because a press would use the item's own price and not the
        // one from the case.
        buy->OnPurchase(c.price);
        EXPECT_EQ(SaveDataManager::saveData->coins, c.after);
        EXPECT_GE(game.Stored().coins, 0);
    }
}

TEST_F(ShopTest, EquippingAnOwnedBackgroundLeavesTheSkinsAlone) {
    Open([](SaveData& s) {
        s.hasSkins[4] = true;
        s.equipSkinId = 4;
        // Owned in the save before the scene opens, so the item must come up tappable when the
        // toggle builds the background list.
        s.hasBackgrounds[2] = true;
    });
    ShowBackgrounds();
    ASSERT_TRUE(Tappable(Item(Type::Background, 2)));
    ASSERT_TRUE(game.Press("item:background:2"));
    EXPECT_TRUE(Equipped(Item(Type::Background, 2)));
    EXPECT_FALSE(Equipped(Item(Type::Background, 0)));
    EXPECT_TRUE(Equipped(Item(Type::Skin, 4)));
    EXPECT_FALSE(Equipped(Item(Type::Skin, 0)));
    EXPECT_TRUE(Tappable(Item(Type::Skin, 0)));
    EXPECT_EQ(game.Stored().equipSkinId, 4);
}

TEST_F(ShopTest, TheTitleFollowsTheToggleAndTheBackgroundsAreBuiltOnce) {
    Open();
    SkinSystem& shop = game.Get<SkinSystem>("SkinSystem");
    EXPECT_EQ(shop.titleText->text, "SKIN");
    EXPECT_TRUE(SkinButtonsManager::instance->backgroundButtons.empty());
    // Seven flips show the backgrounds four times, on changes 1, 3, 5 and 7. Building them on
    // every showing would leave four times the catalogue's size in the list and under the content
    // object.
    for (int change = 1; change <= 7; ++change) {
        ShowBackgrounds();
        EXPECT_EQ(shop.titleText->text, change % 2 ? "BACKGROUND" : "SKIN");
    }
    EXPECT_EQ(SkinButtonsManager::instance->backgroundButtons.size(), p().backgroundSprites.size());
    EXPECT_EQ(game.Object("backgroundContent").children().size(), p().backgroundSprites.size());
}

TEST_F(ShopTest, AnEquippedIdBeyondTheCatalogueShowsNothingEquipped) {
    Open([](SaveData& s) {
        s.equipSkinId = 40;
        // Makes index 40 exist before it is written. Entries already there keep their values,
        // which is why skin 0 is still owned below.
        s.hasSkins.resize(41, false);
        s.hasSkins[40] = true;
    });
    // Counted once the scene is open, so the final check covers lines logged from here on, not
    // those from loading.
    const auto logged = game.engine().log.count();
    for (const Ref<SkinButton>& item : SkinButtonsManager::instance->skinButtons)
        EXPECT_FALSE(Equipped(*item)) << item->skinId;
    // Item 0 is still owned, so it can be tapped to equip it.
    EXPECT_TRUE(Tappable(Item(Type::Skin, 0)));
    EXPECT_TRUE(game.engine().log.LinesSince(logged).empty());
}

}  // namespace
}  // namespace wp
