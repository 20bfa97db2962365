/*
 * Turns the engine's declaration macros into plain typedefs of TDelegate and TMulticastDelegate,
 * and adds two ready-made types without parameters. Both templates must be declared before this
 * point, so it is included at the end of Delegates/Delegate.h and does not include that header
 * itself. Since the results are typedefs, two names declared with the same signature are one type:
 * they can be assigned to each other but cannot be used to tell overloads apart.
 */
#pragma once

// The engine's declaration macros. Parameter lists are passed through whole, so types with commas work too.

#define DECLARE_DELEGATE(DelegateName) typedef TDelegate<void()> DelegateName;
// A delegate with a non-void result has no ExecuteIfBound, so its users test IsBound and then call
// Execute. ReturnValueType is a single macro argument: a type containing a comma, such as
// TMap<int32, FString>, needs an alias first.
#define DECLARE_DELEGATE_RetVal(ReturnValueType, DelegateName) typedef TDelegate<ReturnValueType()> DelegateName;
// There is no multicast counterpart with a return value, because TMulticastDelegate is defined for
// void signatures only.
#define DECLARE_MULTICAST_DELEGATE(DelegateName) typedef TMulticastDelegate<void()> DelegateName;
// Expands to the same type as DECLARE_MULTICAST_DELEGATE; the name adds no synchronization of its
// own.
#define DECLARE_TS_MULTICAST_DELEGATE(DelegateName) typedef TMulticastDelegate<void()> DelegateName;
// OwningType is dropped in the expansion, so it does not limit who may call Broadcast.
#define DECLARE_EVENT(OwningType, EventName) typedef TMulticastDelegate<void()> EventName;

// The preprocessor splits TMap<int32, FString> at its comma, and __VA_ARGS__ puts the pieces back
// together, giving void(TMap<int32, FString>). The count in the macro name is therefore not
// checked: two types given here would declare a delegate with two parameters.
#define DECLARE_DELEGATE_OneParam(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_OneParam(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
// The expansion ends in its own semicolon, so one written after the macro only adds an empty
// declaration.
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_OneParam(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

// Parameter names may be given along with the types: (FOnMoved, int32 X, float Y) becomes
// TDelegate<void(int32 X, float Y)>, and the names have no effect on the type.
#define DECLARE_DELEGATE_TwoParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_TwoParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_TwoParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_TwoParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

#define DECLARE_DELEGATE_ThreeParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_ThreeParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
// Broadcast hands the same arguments to each binding in turn, so with a non-const reference
// parameter a later binding sees what an earlier one changed.
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_ThreeParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_ThreeParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

#define DECLARE_DELEGATE_FourParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_FourParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_FourParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_FourParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

#define DECLARE_DELEGATE_FiveParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
// Only the parameters that the caller supplies at execution belong in this list; payload values
// given when binding are appended after them and do not appear in the delegate's type.
#define DECLARE_DELEGATE_RetVal_FiveParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_FiveParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_FiveParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_FiveParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

#define DECLARE_DELEGATE_SixParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_SixParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_SixParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_SixParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_SixParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

#define DECLARE_DELEGATE_SevenParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_SevenParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_SevenParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_SevenParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_SevenParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

#define DECLARE_DELEGATE_EightParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_EightParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_EightParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_EightParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_EightParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

// Nine is the largest count with a macro of its own; the templates are variadic, so a longer
// signature can be written as a direct typedef.
#define DECLARE_DELEGATE_NineParams(DelegateName, ...) typedef TDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_DELEGATE_RetVal_NineParams(ReturnValueType, DelegateName, ...) \
	typedef TDelegate<ReturnValueType(__VA_ARGS__)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_NineParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_TS_MULTICAST_DELEGATE_NineParams(DelegateName, ...) \
	typedef TMulticastDelegate<void(__VA_ARGS__)> DelegateName;
#define DECLARE_EVENT_NineParams(OwningType, EventName, ...) typedef TMulticastDelegate<void(__VA_ARGS__)> EventName;

// The same type as any name made with DECLARE_DELEGATE, so such delegates can be passed where this
// one is expected.
typedef TDelegate<void()> FSimpleDelegate;
typedef TMulticastDelegate<void()> FSimpleMulticastDelegate;
