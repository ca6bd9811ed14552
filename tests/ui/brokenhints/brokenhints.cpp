// A library with the hints library's text look-ups but without GetID: the program must refuse it.

#include <stdint.h>

extern "C" {

__attribute__((visibility("default"))) const char* GetText(uint32_t, uint32_t* size)
{
    *size = 5;
    return "wrong";
}

__attribute__((visibility("default"))) const char* GetString(uint32_t)
{
    return "15";
}
}
