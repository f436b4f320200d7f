#pragma once
// TTimer: a periodic tick delivered through the user-interface loop.
#include <vistrel/core/Component.h>
#include "Events.h"

#include <QTimer>
#include <cstdint>

/** Calls OnTimer every Interval milliseconds while Enabled; an interval of 0 never ticks. */
class TTimer : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(uint32_t Interval READ Interval WRITE SetInterval)
public:
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    /** Enabling a stopped timer starts a fresh period; an unchanged value does nothing. */
    void SetEnabled(bool Value);
    uint32_t Interval() const { return FInterval; }
    /** Changing the interval starts a fresh period. */
    void SetInterval(uint32_t Value);

    /** True while ticks are coming: enabled with a non-zero interval. */
    bool Running() const { return FTimer.isActive(); }
    /** Raises one tick now, as the loop would (what the handler throws goes to
        HandleException); the seam through which tests step a timer. */
    void Tick();

    TNotifyEvent OnTimer;

private:
    void UpdateTimer();

    QTimer FTimer;
    bool FEnabled = true;
    uint32_t FInterval = 1000;
};
