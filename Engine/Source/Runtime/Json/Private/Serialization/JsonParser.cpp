/*
 * Parses JSON text into a tree of FJsonValue nodes by handling nlohmann's parse events. Each open
 * object or array has a frame on a stack; a finished value goes into the top frame, or becomes the
 * root when the stack is empty. A closing event pops its frame and adds the finished container to
 * the parent in the same way. A handler that returns false stops the parse, and ParseJson then
 * reports the error the builder recorded.
 */
#include "Serialization/JsonParser.h"

#include "Dom/JsonObject.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace UE::Json::Private
{
	namespace
	{
		FString ToFString(const std::string& Utf8)
		{
			return FString(FUTF8ToTCHAR(Utf8.data(), static_cast<int32>(Utf8.size())).Get());
		}

		/** Builds the engine's values straight from nlohmann's parse events, so members keep document order. */
		class FJsonDomBuilder : public nlohmann::json_sax<nlohmann::json>
		{
		public:
			TSharedPtr<FJsonValue> Root;
			FString Error;

			bool null() override { return AddValue(MakeShared<FJsonValueNull>()); }
			bool boolean(bool bValue) override { return AddValue(MakeShared<FJsonValueBoolean>(bValue)); }
			bool number_integer(number_integer_t Value) override
			{
				return AddValue(MakeShared<FJsonValueNumber>(static_cast<double>(Value)));
			}
			bool number_unsigned(number_unsigned_t Value) override
			{
				// Numbers are stored as doubles, so integers beyond 2^53 may be rounded:
				// 9007199254740993 becomes 9007199254740992.
				return AddValue(MakeShared<FJsonValueNumber>(static_cast<double>(Value)));
			}
			bool number_float(number_float_t Value, const string_t&) override
			{
				return AddValue(MakeShared<FJsonValueNumber>(Value));
			}
			bool string(string_t& Value) override { return AddValue(MakeShared<FJsonValueString>(ToFString(Value))); }
			bool binary(binary_t&) override { return false; }

			bool start_object(std::size_t) override
			{
				if (!EnterContainer())
				{
					return false;
				}
				FFrame Frame;
				Frame.Object = MakeShared<FJsonObject>();
				Stack.push_back(MoveTemp(Frame));
				return true;
			}

			bool key(string_t& Value) override
			{
				// The name waits here until its value is complete. A nested container uses its own
				// frame, so its keys cannot overwrite this one.
				Stack.back().PendingKey = ToFString(Value);
				return true;
			}

			bool end_object() override
			{
				// The object is moved out and its frame popped before AddValue runs, so that the
				// top of the stack is the parent and not the object itself.
				TSharedPtr<FJsonObject> Object = MoveTemp(Stack.back().Object);
				Stack.pop_back();
				return AddValue(MakeShared<FJsonValueObject>(MoveTemp(Object)));
			}

			bool start_array(std::size_t) override
			{
				if (!EnterContainer())
				{
					return false;
				}
				Stack.push_back(FFrame());
				return true;
			}

			bool end_array() override
			{
				TArray<TSharedPtr<FJsonValue>> Elements = MoveTemp(Stack.back().Elements);
				Stack.pop_back();
				return AddValue(MakeShared<FJsonValueArray>(MoveTemp(Elements)));
			}

			bool parse_error(std::size_t Position, const std::string& LastToken,
				const nlohmann::detail::exception& Exception) override
			{
				Error = FString::Printf(TEXT("Invalid JSON at byte %d: %s"), static_cast<int32>(Position),
					*ToFString(Exception.what()));
				return false;
			}

		private:
			struct FFrame
			{
				/** Set for an object being read; an array otherwise. */
				TSharedPtr<FJsonObject> Object;
				FString PendingKey;
				TArray<TSharedPtr<FJsonValue>> Elements;
			};

			bool EnterContainer()
			{
				// The size is tested before the push, so the 512th open level is accepted and the
				// 513th fails.
				if (Stack.size() < static_cast<std::size_t>(MaxJsonNestingDepth))
				{
					return true;
				}
				Error = FString::Printf(TEXT("Invalid JSON: nested deeper than %d levels"), MaxJsonNestingDepth);
				return false;
			}

			bool AddValue(TSharedPtr<FJsonValue> Value)
			{
				if (Stack.empty())
				{
					Root = MoveTemp(Value);
					return true;
				}
				FFrame& Top = Stack.back();
				// The object pointer tells the two kinds of frame apart, which is why start_array
				// pushes a frame without one.
				if (Top.Object.IsValid())
				{
					Top.Object->SetField(Top.PendingKey, Value);
				}
				else
				{
					Top.Elements.Add(MoveTemp(Value));
				}
				return true;
			}

			std::vector<FFrame> Stack;
		};
	}

	bool ParseJson(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutError)
	{
		const FTCHARToUTF8 Utf8(*Text, Text.Len());
		FJsonDomBuilder Builder;
		const bool bParsed = nlohmann::json::sax_parse(std::string(Utf8.Get(), Utf8.Length()), &Builder,
			nlohmann::json::input_format_t::json, /*strict*/ true);
		// OutValue is assigned only after this test, so a failed parse leaves the caller's value
		// as it was.
		if (!bParsed || !Builder.Root.IsValid())
		{
			OutError = Builder.Error.IsEmpty() ? FString(TEXT("Invalid JSON")) : Builder.Error;
			return false;
		}
		OutValue = MoveTemp(Builder.Root);
		return true;
	}
}
