// Compiles only when <Timer.h> and <Color.h> are this program's own headers and the control's
// headers still find theirs under their prefix.
#include <Color.h>
#include <Timer.h>
#include <vistrel/Vistrel.h>

#include <QApplication>

static_assert(ConsumerTimer::Mark == 4217, "the consumer's Timer.h was shadowed");
static_assert(ConsumerColor::Mark == 7124, "the consumer's Color.h was shadowed");

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TVistrel control(nullptr);
    TTimer timer(nullptr);  // the platform's timer, reached through the control's headers
    return control.HotSpots()->Count() == 0 && timer.Interval() > 0 ? 0 : 1;
}
