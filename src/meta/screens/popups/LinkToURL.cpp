/*
 * Finds which link of the text lies under the click and passes that link's ID to the system.
 */
#include "meta/screens/popups/LinkToURL.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "platform/os/OsServices.h"

void LinkToURL::OnPointerClick(engine::PointerEventData& e) {
    if (!privacyText || !e.pointerClick) return;
    // Screen canvases map clicks without a camera; world canvases use theirs.
    const engine::Camera* camera =
        canvas && canvas->renderMode == engine::RenderMode::WorldSpace ? canvas->eventCamera() : nullptr;
    const int link = privacyText->FindIntersectingLink(e.position, camera);
    // A negative index means the click hit no link, so it must not be used as an index below.
    if (link < 0) return;
    platform::OsServices::OpenURL(privacyText->links()[static_cast<std::size_t>(link)].GetLinkID());
}
