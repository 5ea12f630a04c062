#include <cmath>

#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// A picture cut into tiles that turn by quarter turns; it is whole when every tile
// stands at rotation 0.
namespace keyhole::puzzles {

namespace {

// Twelve tiles are tested, whatever number was scrambled.
constexpr std::string_view kWholePicture = "000000000000";

void randJig(const Call& call) {
    Stage& stage = call.stage();
    const std::string_view room = call.text(1);
    for (int k = 1; k <= call.integer(0); ++k) {
        ObjectState* tile = named(call, names::piece(room, "jig", k));
        const double quarterTurns = std::floor(stage.random() * 4);
        if (tile) {
            tile->setRotation(90 * quarterTurns);
        }
    }
}

// A turn that leaves the picture whole solves it; the selection stays as it is.
void jigPuz(const Call& call) {
    call.stage().play("Click");
    ObjectState* turned = tapped(call);
    if (!turned) {
        return;
    }
    turned->setRotation(turned->rotation + 90);
    runCheck(call, {Solution(kWholePicture),
                    [&](int k, std::string_view entry) {
                        const ObjectState* tile = piece(call, "jig", k);
                        return tile && tile->rotation == digitOf(entry);
                    },
                    {.kind = "jig", .sound = "Beepreset", .clearsSelection = false},
                    ""});
}

}  // namespace

const ContentModule& jigsawModule() {
    static const ContentModule module{
        .name = "jigsaw",
        .actions =
            {
                {"randJig_fnc", randJig, "nt"},
                {"jigPuz_fnc1", jigPuz, ""},
            },
    };
    return module;
}

}  // namespace keyhole::puzzles
