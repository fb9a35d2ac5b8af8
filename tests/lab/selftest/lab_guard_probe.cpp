// Calls the lab guard and nothing else: the lab driver runs it inside and
// outside a lab to show that the guard lets only lab runs through.
#include "lab_support.h"

#include <cstdio>

int main()
{
    RequireLabNamespace();
    std::printf("inside lab %s\n", LabEnv("LAB_ID").c_str());
    return 0;
}
