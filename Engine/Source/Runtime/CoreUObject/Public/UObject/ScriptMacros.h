// The argument readers of hand-written native functions (DECLARE_FUNCTION bodies) called from script.
#pragma once

#include "UObject/Script.h"
#include "UObject/Stack.h"

#define P_GET_PROPERTY(PropertyType, ParamName)                                 \
	PropertyType::TCppType ParamName = PropertyType::GetDefaultPropertyValue(); \
	Stack.StepCompiledIn<PropertyType>(&ParamName);

#define P_GET_STRUCT_REF(StructType, ParamName) \
	StructType ParamName##Temp;                 \
	StructType& ParamName = Stack.StepCompiledInRef<FStructProperty, StructType>(&ParamName##Temp);

#define P_GET_ENUM_REF(EnumType, ParamName) \
	EnumType ParamName##Temp = (EnumType)0; \
	EnumType& ParamName = Stack.StepCompiledInRef<FEnumProperty, EnumType>(&ParamName##Temp);

// Moves past the end of the arguments.
#define P_FINISH Stack.Code += !!Stack.Code;

#define P_NATIVE_BEGIN {
#define P_NATIVE_END }
