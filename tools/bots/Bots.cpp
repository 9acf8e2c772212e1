/*
 * Keeps a table of sightings per card and picks the next card from it. BeginAttempt sizes the
 * table and must come first, since See and Gone ignore indexes outside it. Choose drops the cards
 * that are gone, asks Recalls about each one left, and looks for a pair among those recalled
 * before it falls back to Pick. Recalls and Pick draw from one seeded generator, so the same seed
 * repeats a game only if the calls come in the same order.
 */
#include "tools/bots/Bots.h"

#include <cmath>
#include <map>

namespace wp::bots {

Bot::Bot(Kind kind, Memory memory, std::uint64_t seed) : kind_(kind), memory_(memory), random_(seed) {}

Result<Bot::Kind> Bot::KindFromName(const std::string& name) {
    if (name == "perfect")
        return Kind::Perfect;
    if (name == "forgetful")
        return Kind::Forgetful;
    if (name == "random")
        return Kind::Random;
    return Result<Kind>::Failure("unknown bot \"" + name + "\" (perfect, forgetful or random)");
}

// The generator is not reseeded, so successive attempts continue one random sequence. A negative
// count gives an empty table.
void Bot::BeginAttempt(int cardCount) {
    seen_.assign(static_cast<std::size_t>(std::max(cardCount, 0)), Seen{});
    gone_.assign(seen_.size(), false);
    sightings_ = 0;
}

void Bot::See(int index, int code, double time) {
    if (index < 0 || static_cast<std::size_t>(index) >= seen_.size())
        return;
    seen_[static_cast<std::size_t>(index)] = {code, time, sightings_++};
}

void Bot::Gone(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < gone_.size())
        gone_[static_cast<std::size_t>(index)] = true;
}

bool Bot::Recalls(const Seen& seen, double time) {
    // Returns before the draw, so a card never seen uses up no random number.
    if (seen.code == 0)
        return false;
    switch (kind_) {
        case Kind::Perfect:
            return true;
        case Kind::Random:
            return false;
        case Kind::Forgetful: {
            const double age = std::max(0.0, time - seen.time);
            // Counts later sightings, repeats included: with five sightings so far, the card seen
            // third has order 2, and 5 - 1 - 2 = 2 came after it.
            const double since = static_cast<double>(sightings_ - 1 - seen.order);
            const double halfLife = memory_.halfLife > 0 ? memory_.halfLife : 1e-9;
            // With recall 0.9, half-life 20 and perCard 0.97, a card seen 20 seconds and two
            // sightings ago has 0.9 * 0.5 * 0.9409, about 0.42.
            const double p = memory_.recall * std::exp2(-age / halfLife) * std::pow(memory_.perCard, since);
            return std::uniform_real_distribution<double>(0, 1)(random_) < p;
        }
    }
    return false;
}

int Bot::Pick(const std::vector<int>& from) {
    if (from.empty())
        return -1;
    std::uniform_int_distribution<std::size_t> any(0, from.size() - 1);
    return from[any(random_)];
}

int Bot::Choose(const std::vector<int>& faceDown, int openIndex, int openCode, double time) {
    std::vector<int> candidates, unknown;
    std::map<int, std::vector<int>> recalled;  // code -> recalled cards showing it, in dealing order
    for (int i : faceDown) {
        if (i == openIndex || (i >= 0 && static_cast<std::size_t>(i) < gone_.size() && gone_[i]))
            continue;
        candidates.push_back(i);
        const bool known = i >= 0 && static_cast<std::size_t>(i) < seen_.size() &&
                           Recalls(seen_[static_cast<std::size_t>(i)], time);
        if (known)
            recalled[seen_[static_cast<std::size_t>(i)].code].push_back(i);
        else
            unknown.push_back(i);
    }
    if (candidates.empty())
        return -1;
    if (openIndex >= 0) {
        auto it = recalled.find(openCode);
        if (it != recalled.end())
            return it->second.front();
    } else {
        // The map is ordered by code, so the lowest code with two recalled cards wins. Its partner
        // is left to the next call, where a forgetful bot draws again and may miss it.
        for (const auto& [code, cards] : recalled)
            if (cards.size() >= 2)
                return cards.front();
    }
    // Nothing it can pair: turn a card it does not know, so that the turn at least teaches it something.
    return unknown.empty() ? Pick(candidates) : Pick(unknown);
}

}  // namespace wp::bots
