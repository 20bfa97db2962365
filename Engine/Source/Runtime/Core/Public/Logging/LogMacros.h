/*
 * Declares and defines log categories and turns logging statements into tests and calls on them. A
 * category macro creates a struct of its own, derived from FLogCategory, whose constructor passes
 * the category's name on as text. A log statement first asks the category whether the verbosity is
 * suppressed, and formats the text and hands it to FMsg::LogString only if it is not. A category
 * declared extern needs one matching definition in a source file; the static form declares and
 * defines at once.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"

struct CORE_API FMsg
{
	static void LogString(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);
};

// With LogTemp as the name, this yields the struct FLogCategoryLogTemp and an extern object
// LogTemp, so the definition macro can rebuild the struct's name from the category name alone.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)           \
	extern struct FLogCategory##CategoryName                                                        \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{                                                                                               \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName))                            \
		{                                                                                           \
		}                                                                                           \
	} CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

#define DECLARE_LOG_CATEGORY_CLASS(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)
#define DEFINE_LOG_CATEGORY_CLASS(Class, CategoryName) Class::FLogCategory##CategoryName Class::CategoryName;

// Being static, each translation unit that expands this gets its own object with its own
// threshold.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)            \
	static struct FLogCategory##CategoryName                                                        \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{                                                                                               \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName))                            \
		{                                                                                           \
		}                                                                                           \
	} CategoryName;

// The format arguments are evaluated only when the line passes, so they must not carry side
// effects the program relies on. The do/while (false) makes the expansion a single statement that
// fits an if/else without braces, and ## drops the comma when no arguments follow Format.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                         \
	do                                                                                                       \
	{                                                                                                        \
		if (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity))                                          \
		{                                                                                                    \
			FMsg::LogString(CategoryName, ELogVerbosity::Verbosity, FString::Printf(Format, ##__VA_ARGS__)); \
		}                                                                                                    \
	} while (false)

// Whether a line of that verbosity would be logged: guards work done only to build the line.
#define UE_LOG_ACTIVE(CategoryName, Verbosity) (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity))

// Condition comes first: when it is false, neither the category nor the format arguments are
// evaluated.
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...)    \
	do                                                              \
	{                                                               \
		if (Condition)                                              \
		{                                                           \
			UE_LOG(CategoryName, Verbosity, Format, ##__VA_ARGS__); \
		}                                                           \
	} while (false)

// Format must be a string literal, because TEXT is applied to it. It is passed as the argument of
// "%s", so a percent sign in it is printed as it stands.
#define UE_LOGFMT(CategoryName, Verbosity, Format) UE_LOG(CategoryName, Verbosity, TEXT("%s"), TEXT(Format))

CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
