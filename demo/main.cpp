// Tobrin: the motherboard demo.
#include <vistrel/widgets/Application.h>
#include "uTobrin.h"

// CreateForm fills the global Form1 before Run starts handling events.
int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
