#include "actions/composed_names.h"
#include "actions/modules.h"
#include "runtime/stage.h"

// A clip leafed through like a book's pages or a phone's screens: a button that stands
// in the clip turns it one own frame on, or back to its first.
namespace keyhole {

namespace {

// The clip the tapped button stands in.
ObjectId clipOf(const Call& call) {
    const Stage& stage = call.stage();
    if (call.self() == kNoObject) return kNoObject;
    return stage.content()
        .timelines[static_cast<std::size_t>(stage.placement(call.self()).timeline)]
        .owner;
}

// sound
void turnPage(const Call& call) {
    call.stage().play(call.text(0));
    const ObjectId clip = clipOf(call);
    if (clip == kNoObject) {
        call.stage().defect("a page was turned by " + std::string(call.name()) +
                            ", which stands in no clip");
        return;
    }
    call.stage().clipGoTo(clip, call.stage().object(clip).ownFrame + 1);
}

// sound
void firstPage(const Call& call) {
    call.stage().play(call.text(0));
    const ObjectId clip = clipOf(call);
    if (clip == kNoObject) {
        call.stage().defect("a clip was turned back by " + std::string(call.name()) +
                            ", which stands in no clip");
        return;
    }
    call.stage().clipGoTo(clip, 1);
}

void composesPageSound(ComposedNames& names) { names.sound(names.use().text(0)); }

}  // namespace

const ContentModule& clipPagesModule() {
    static const ContentModule module{
        .name = "clip pages",
        .actions =
            {
                {"turnPage", turnPage, "sound", {composesPageSound}},
                {"firstPage", firstPage, "sound", {composesPageSound}},
            },
    };
    return module;
}

}  // namespace keyhole
