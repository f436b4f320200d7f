// Corvella: the country quiz on a map of Europe.
#include <vistrel/widgets/Application.h>
#include "Unit2.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetMainFormOnTaskbar(true);
    Application->CreateForm(Form2);
    return Application->Run();
}
