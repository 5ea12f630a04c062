#include <gtest/gtest.h>

#include <thread>

#include "platform/curl_network.h"
#include "support/game_test.h"
#include "support/http_server.h"
#include "support/pictures.h"

namespace keyhole {
namespace {

using namespace std::chrono_literals;

const std::string kPicture1 = test::pngOf(4, 3, 0x3366cc);
const std::string kPicture2 = test::jpegHeader(40, 30) + "the second game";

std::string feedOf(const std::string& img1, const std::string& img2, const std::string& link1,
                   const std::string& link2) {
    return "<?xml version=\"1.0\"?><games><mang1_img>" + img1 + "</mang1_img><mang2_img>" + img2 +
           "</mang2_img><mang1_link_and>" + link1 + "</mang1_link_and><mang2_link_and>" + link2 +
           "</mang2_link_and></games>";
}

// The promotion page against a real server on the loopback address, through the real
// network on its worker thread; replies reach the game only when handed over.
class PromotionTest : public test::GameTest {
protected:
    PromotionTest() {
        server_.serve("/probe", "");
        server_.serve("/one.png", kPicture1);
        server_.serve("/two.png", kPicture2);
        server_.serve("/feed.xml",
                      feedOf(server_.url("/one.png"), server_.url("/two.png"),
                             "https://games.example/one", "https://games.example/two"));
    }

    void start(CurlNetwork::Limits limits = {}, std::string probe = {}) {
        network_ = std::make_unique<CurlNetwork>(limits);
        Settings settings = defaultSettings();
        settings.values["reachability_probe"] = probe.empty() ? server_.url("/probe") : probe;
        settings.values["promotion_feed"] = server_.url("/feed.xml");
        toMenu(test::shippedContent(), {}, settings, network_.get());
        tap("options_btn");
        tap("moregames_btn");
        ASSERT_EQ(stage_->frame(), 8);
        events();
    }
    // Hands over the replies until nothing is on its way (or the patience runs out).
    void settle() { deliverReplies(*network_, *stage_, 10s); }
    // Hands over replies until the server has seen a request for the path.
    void until(const std::string& path, int count = 1) {
        for (int k = 0; k < 500 && server_.requests(path) < count; ++k) {
            deliverReplies(*network_, *stage_, 10ms);
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_GE(server_.requests(path), count) << path;
    }
    // Hands over replies as they come for a while of real time.
    void during(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            deliverReplies(*network_, *stage_, 10ms);
            std::this_thread::sleep_for(2ms);
        }
    }
    void expectNothingShown() {
        events();
        EXPECT_FALSE(object("endGame1").picture);
        EXPECT_FALSE(object("endGame2").picture);
        press("endGame1");
        press("endGame2");
        EXPECT_TRUE(events().empty());
    }

    test::HttpServer server_;
    std::unique_ptr<CurlNetwork> network_;
};

TEST_F(PromotionTest, TheFeedArrivingOnThePageShowsThePicturesAndOpensTheLinks) {
    start();
    EXPECT_FALSE(object("endGame1").picture);
    press("endGame1");  // not bound until the network is found
    settle();
    ASSERT_TRUE(object("endGame1").picture);
    EXPECT_EQ(*object("endGame1").picture, kPicture1);
    EXPECT_EQ(*object("endGame2").picture, kPicture2);
    EXPECT_TRUE(events().empty());
    press("endGame1");
    press("endGame2");
    EXPECT_EQ(events(), (std::vector<std::string>{"open https://games.example/one",
                                                  "open https://games.example/two"}));
    EXPECT_TRUE(stage_->requests().empty());  // the probe stopped once it had found the network
    // A second visit fetches again and shows the pictures anew.
    tap("backmm2_btn");
    tap("moregames_btn");
    EXPECT_FALSE(object("endGame1").picture);
    settle();
    EXPECT_EQ(server_.requests("/feed.xml"), 2);
    EXPECT_EQ(*object("endGame2").picture, kPicture2);
}

TEST_F(PromotionTest, AFeedArrivingAfterThePlayerLeftChangesNothing) {
    server_.hold("/feed.xml");
    start();
    until("/feed.xml");
    tap("backmm2_btn");
    ASSERT_EQ(stage_->frame(), 6);
    server_.release();
    settle();
    EXPECT_EQ(std::get<std::string>(stage_->var("xml_mang1_link_and")), "");
    EXPECT_EQ(server_.requests("/one.png"), 0);
    tap("moregames_btn");  // the next visit fetches again
    EXPECT_FALSE(object("endGame1").picture);
    settle();
    EXPECT_EQ(server_.requests("/feed.xml"), 2);
    EXPECT_EQ(*object("endGame1").picture, kPicture1);
}

TEST_F(PromotionTest, WithoutANetworkThePageStaysEmptyAndDoesNothing) {
    start({}, test::HttpServer::closedAddress());
    EXPECT_FALSE(shown("more_offline"));
    settle();
    expectNothingShown();
    // Over two empty cards, the page says why.
    EXPECT_TRUE(shown("more_offline"));
    EXPECT_EQ(server_.requests("/feed.xml"), 0);
    EXPECT_EQ(stage_->requests().size(), 1u);  // the probe keeps watching
    tap("backmm2_btn");
    EXPECT_EQ(stage_->frame(), 6);
}

TEST_F(PromotionTest, AHangingServerNeverHoldsUpTheGame) {
    server_.hold("/feed.xml");
    CurlNetwork::Limits limits;
    limits.feedTime = 300ms;
    start(limits);
    until("/feed.xml");
    tap("backmm2_btn");  // handled at once while the feed is still on its way
    EXPECT_EQ(stage_->frame(), 6);
    tap("moregames_btn");
    EXPECT_EQ(stage_->frame(), 8);
    until("/feed.xml", 2);
    settle();  // both fetches give up at the time limit
    expectNothingShown();
}

TEST_F(PromotionTest, AFeedOrPictureThatCannotBeTrustedChangesNothing) {
    server_.serve("/page.html", "<html><body>not a picture</body></html>");
    const std::string one = server_.url("/one.png");
    const std::string two = server_.url("/two.png");
    const std::string link1 = "https://games.example/one";
    const std::string link2 = "https://games.example/two";
    CurlNetwork::Limits tight;
    tight.feedBytes = 64;
    tight.pictureBytes = 8;
    const struct Case {
        const char* what;
        std::string feed;
        int status;
        CurlNetwork::Limits limits;
        bool linksOpen;
        bool firstShown;
        bool secondShown;
    } cases[] = {
        {"malformed", "<games><mang1_img>" + one, 200, {}, false, false, false},
        {"an error page", feedOf(one, two, link1, link2), 404, {}, false, false, false},
        {"a file: link",
         feedOf(one, two, "file:///etc/passwd", link2),
         200,
         {},
         false,
         false,
         false},
        {"a javascript: link",
         feedOf(one, two, link1, "javascript:alert(1)"),
         200,
         {},
         false,
         false,
         false},
        {"a file: picture",
         feedOf("file:///etc/hostname", two, link1, link2),
         200,
         {},
         false,
         false,
         false},
        {"too large", feedOf(one, two, link1, link2), 200, tight, false, false, false},
        {"a page for a picture",
         feedOf(server_.url("/page.html"), two, link1, link2),
         200,
         {},
         true,
         false,
         true},
        {"a picture that declares too many pixels",
         feedOf(server_.url("/huge.gif"), two, link1, link2),
         200,
         {},
         true,
         false,
         true},
        {"a link with a name before its host",
         feedOf(one, two, "https://games.example@elsewhere.example/", link2),
         200,
         {},
         false,
         false,
         false},
    };
    server_.serve("/huge.gif", test::gifHeader(4097, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int seen = server_.requests("/two.png");
        server_.serve("/feed.xml", c.feed, c.status);
        start(c.limits);
        settle();
        EXPECT_EQ(static_cast<bool>(object("endGame1").picture), c.firstShown);
        EXPECT_EQ(static_cast<bool>(object("endGame2").picture), c.secondShown);
        press("endGame1");
        press("endGame2");
        const std::vector<std::string> opened = {"open " + link1, "open " + link2};
        EXPECT_EQ(events(), c.linksOpen ? opened : std::vector<std::string>{});
        // A feed that is turned down has nothing of it fetched.
        EXPECT_EQ(server_.requests("/two.png") > seen, c.secondShown);
    }
}

// Each request belongs to the page: leaving it stops the probe and the fetches for good,
// as the server's count of requests shows.
TEST_F(PromotionTest, LeavingThePageStopsEveryRequestItMade) {
    CurlNetwork::Limits quick;
    quick.probeTime = 50ms;
    quick.probeInterval = 20ms;
    server_.hold("/probe");  // never answered: the probe tries again and again
    start(quick);
    until("/probe", 3);
    tap("backmm2_btn");
    EXPECT_TRUE(stage_->requests().empty());
    const int probes = server_.requests("/probe");
    during(100ms);
    EXPECT_LE(server_.requests("/probe"), probes + 1);  // at most the try under way
    const int settled = server_.requests("/probe");
    during(300ms);  // several of the probe's intervals
    EXPECT_EQ(server_.requests("/probe"), settled);

    server_.release();
    server_.hold("/feed.xml");
    tap("moregames_btn");
    until("/feed.xml");
    tap("backmm2_btn");
    server_.release();
    settle();
    EXPECT_EQ(server_.requests("/one.png"), 0);
    EXPECT_TRUE(stage_->requests().empty());
}

}  // namespace
}  // namespace keyhole
