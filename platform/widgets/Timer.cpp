#include "Timer.h"

#include "ExceptionHandler.h"

#include <algorithm>
#include <limits>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    UpdateTimer();
}

TTimer::~TTimer()
{
    FTimer.stop();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value)
{
    if (Value == FInterval) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Tick()
{
    if (!OnTimer) return;
    // A copy: the handler may replace OnTimer or free the timer while it runs.
    const TNotifyEvent handler = OnTimer;
    GuardEntryPoint([&] { handler(this); });
}

void TTimer::UpdateTimer()
{
    FTimer.stop();
    // QTimer runs an interval of 0 on every loop pass; the platform's timer never ticks then.
    if (!FEnabled || FInterval == 0) return;
    const auto ms = std::min<uint32_t>(FInterval, std::numeric_limits<int>::max());
    FTimer.start(static_cast<int>(ms));
}
