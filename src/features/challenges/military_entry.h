// The way into the military exam: one entry request at a time. The pending entry waits for the
// enter reply's local message, asks for confirmation when the server wants it, opens the exam
// panel, and ends on that message, on any server refusal (also posted when the connection is
// lost), after a time-out and at logout, so a later call sends again.
#pragma once

#include <memory>

#include "core/bundle.h"
#include "engine/subscription.h"

namespace features {

class MilitaryPanel {
public:
    static constexpr const char* kPath = "panels/MilitaryPanel";
    static constexpr const char* kAlertPath = "panels/MilitaryAlert";
    static constexpr const char* kPvpPath = "panels/PvpPanel";
    // Seconds of unscaled time after which an unanswered entry counts as lost.
    static constexpr double kEntryTimeout = 15.0;

    // The pending entry: listens for PANELENTER_MILITARY and ON_SERVER_ERROR.
    class MilitaryPanelHandle {
    public:
        MilitaryPanelHandle();
        bool expired() const;

    private:
        void onMessage(int32_t id, const core::BundlePtr& bundle);
        double m_since = 0;
        engine::Subscriptions m_subs;
    };

    // Sends 13393 and makes the pending entry, unless one is pending.
    static void EnterPanel();
    // The pending entry, null when none.
    static MilitaryPanelHandle* handle();
    // Ends the pending entry without opening anything (logout, the layer's reset).
    static void dropHandle();
    // Opens the exam panel for an enter bundle, asking first when "alert" is set.
    static void openFromEntry(const core::BundlePtr& bundle);
};

}  // namespace features
