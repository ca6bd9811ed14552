#pragma once
// The hints library's entry points, plain C so that any build of the program can load any build
// of the library (a translation, say). All texts are 8-bit Windows-1252 with CR LF line ends and
// stay valid while the library is loaded.

#include <stdint.h>

#if defined(_WIN32)
#define QRVN_HINTS_EXPORT __declspec(dllexport)
#define QRVN_HINTS_CALL __stdcall
#else
#define QRVN_HINTS_EXPORT __attribute__((visibility("default")))
#define QRVN_HINTS_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// The base text number of a hints topic (1 to 26, and 99 for the tips' base string number);
/// 0 for a topic the library does not know.
QRVN_HINTS_EXPORT uint32_t QRVN_HINTS_CALL GetID(uint32_t topic);
/// Hint text `number` (1000, 1001, 1002, 1100 ... 3200, 3300, 3400, 3401): its bytes, with their
/// count in `*size`; NULL (and 0) when there is none.
QRVN_HINTS_EXPORT const char* QRVN_HINTS_CALL GetText(uint32_t number, uint32_t* size);
/// String `number` of the string table, zero-terminated; NULL when there is none. String 1 is
/// the number of tips as decimal text, strings 2 onwards the tips.
QRVN_HINTS_EXPORT const char* QRVN_HINTS_CALL GetString(uint32_t number);

#ifdef __cplusplus
}
#endif
