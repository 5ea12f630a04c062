#include "actions/composed_names.h"
#include "shell/modules.h"
#include "shell/progress.h"
#include "shell/web_address.h"

// The promotion page: two other games from an online feed. The network's reports come
// back as events on the game's thread, and each one changes the page only while the
// page is still shown.
namespace keyhole {

namespace {

bool onPromotionPage(const Stage& stage) { return stage.frameLabel() == "more"; }

// When the network or the feed cannot be had, the page says so over its empty cards.
void showOffline(Stage& stage, bool offline) {
    if (const ObjectId note = stage.find("more_offline"); note != kNoObject) {
        stage.object(note).visible = offline;
    }
}

// Starts a probe of the network, replacing any earlier one as monitor2.
void startProbe(const Call& call) {
    Stage& stage = call.stage();
    stage.cancelRequest(static_cast<int>(std::get<std::int64_t>(stage.var("monitor2"))));
    const int probe = stage.probe(textOf(stage, "probeAddress"), "checkHTTP2");
    stage.setVar("monitor2", std::int64_t{probe});
}

void requestFeed(Stage& stage) {
    if (onPromotionPage(stage)) stage.fetchFeed(textOf(stage, "xmlFile"), "showXML");
}

void answerProbe(const Call& call) {
    Stage& stage = call.stage();
    const NetworkReply* reply = stage.reply();
    if (!reply || !onPromotionPage(stage)) return;
    showOffline(stage, !reply->ok);
    if (!reply->ok) return;
    if (const auto bind = stage.content().findAction("bindEndGames")) {
        stage.runAction(*bind, kNoObject, kNoObject, {});
    }
    requestFeed(stage);
    stage.cancelRequest(reply->request);
    stage.setVar("monitor2", std::int64_t{0});
}

// The feed is outside input: one that names anything but web addresses changes nothing,
// and its addresses are used in the form they were judged in.
std::optional<PromotionFeed> trusted(Stage& stage, const PromotionFeed& feed) {
    const AddressParser* parser = stage.services().addresses;
    auto img1 = trustedWebAddress(parser, feed.mang1_img);
    auto img2 = trustedWebAddress(parser, feed.mang2_img);
    auto link1 = trustedWebAddress(parser, feed.mang1_link_and);
    auto link2 = trustedWebAddress(parser, feed.mang2_link_and);
    if (!img1 || !img2 || !link1 || !link2) return std::nullopt;
    return PromotionFeed{std::move(*img1), std::move(*img2), std::move(*link1), std::move(*link2)};
}

void showFeed(const Call& call) {
    Stage& stage = call.stage();
    const NetworkReply* reply = stage.reply();
    if (!reply || !onPromotionPage(stage)) return;
    const auto feed = reply->ok ? trusted(stage, reply->feed) : std::nullopt;
    if (!feed) {
        showOffline(stage, true);
        return;
    }
    stage.setVar("xml_mang1_link_and", feed->mang1_link_and);
    stage.setVar("xml_mang2_link_and", feed->mang2_link_and);
    const ObjectId first = stage.require("endGame1");
    const ObjectId second = stage.require("endGame2");
    if (first != kNoObject) stage.fetchPicture(first, feed->mang1_img, "showPicture");
    if (second != kNoObject) stage.fetchPicture(second, feed->mang2_img, "showPicture");
}

// A picture has loaded into the holder of the image it is shown in.
void showPicture(const Call& call) {
    Stage& stage = call.stage();
    const NetworkReply* reply = stage.reply();
    if (!reply || !reply->ok || !onPromotionPage(stage) || call.self() == kNoObject) return;
    stage.object(call.self()).picture = reply->picture;
}

void openLink(Stage& stage, std::string_view variable) {
    const std::string link = textOf(stage, variable);
    if (!link.empty()) openPage(stage, link);
}

void openFirstGame(const Call& call) { openLink(call.stage(), "xml_mang1_link_and"); }
void openSecondGame(const Call& call) { openLink(call.stage(), "xml_mang2_link_and"); }

}  // namespace

const ContentModule& promotionModule() {
    static const ContentModule module{
        .name = "promotion",
        .actions =
            {
                {"startProbe", startProbe, "", {composesNone}},
                {"checkHTTP2", answerProbe, "", {composesNone}},
                {"showXML", showFeed, "", {composesNone}},
                {"showPicture", showPicture, "", {composesNone}},
                {"endGame1_fnc", openFirstGame, "", {composesNone}},
                {"endGame2_fnc", openSecondGame, "", {composesNone}},
            },
        .handlers = {{"bindEndGames",
                      {press("endGame1", "endGame1_fnc"), press("endGame2", "endGame2_fnc")}}},
        .frames = {{8,
                    {
                        tap("backmm2_btn", "GoToLa_fnc", {"options", "Btn"}),
                        run("startProbe"),
                    }}},
    };
    return module;
}

}  // namespace keyhole
