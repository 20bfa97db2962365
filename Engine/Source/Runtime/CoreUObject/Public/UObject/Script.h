// How native functions that script calls are declared, and the expressions of compiled script that reach them.
#pragma once

#include "CoreTypes.h"

class UObject;
struct FFrame;

// Where a native function called from script writes its return value (null when the caller does not keep it).
#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM

/** A native function as script calls it: it reads its own arguments from the caller's frame. */
typedef void (*FNativeFuncPtr)(UObject* Context, FFrame& TheStack, RESULT_DECL);

#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)

/**
 * The expressions of compiled script code that frames evaluate here: a variable of the running function's locals
 * (followed by its property), and the end of a call's arguments.
 */
enum EExprToken : uint8
{
	EX_LocalVariable,
	EX_EndFunctionParms,
};
