#pragma once

#include "CoreTypes.h"
#include "Misc/Optional.h"
#include "Misc/Timespan.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>

template <typename ResultType>
class TFuture;
template <typename ResultType>
class TPromise;

namespace UE::Core::Private
{
	/** What a promise and its future share: whether the value is there, waiting for it, and what runs after it. */
	class CORE_API FFutureState
	{
	public:
		virtual ~FFutureState() = default;

		bool IsComplete() const;
		// Waits at most Seconds (for ever when negative); true when complete.
		bool WaitFor(double Seconds) const;
		// Runs Continuation on the completing thread, or at once when the state is already complete.
		void SetContinuation(TUniqueFunction<void()> Continuation);

	protected:
		// Called once, after the value is stored.
		void MarkComplete();

	private:
		mutable std::mutex Mutex;
		mutable std::condition_variable Completed;
		bool bComplete = false;
		TUniqueFunction<void()> Continuation;
	};

	template <typename ResultType>
	class TFutureState : public FFutureState
	{
	public:
		template <typename... ArgTypes>
		void EmplaceResult(ArgTypes&&... Args)
		{
			check(!IsComplete());
			Result.Emplace(Forward<ArgTypes>(Args)...);
			MarkComplete();
		}
		ResultType& GetResult()
		{
			WaitFor(-1.0);
			return Result.GetValue();
		}

	private:
		TOptional<ResultType> Result;
	};

	template <>
	class TFutureState<void> : public FFutureState
	{
	public:
		void EmplaceResult() { MarkComplete(); }
		void GetResult() { WaitFor(-1.0); }
	};

	// Fulfils Promise with what Function returns (or after it returns, for void).
	template <typename ResultType, typename FunctionType>
	void SetPromiseFrom(TPromise<ResultType>& Promise, FunctionType& Function)
	{
		if constexpr (std::is_void_v<ResultType>)
		{
			Function();
			Promise.SetValue();
		}
		else
		{
			Promise.SetValue(Function());
		}
	}
}

/** The value that a TPromise will provide, possibly on another thread. Move-only. */
template <typename ResultType>
class TFuture
{
public:
	TFuture() = default;
	TFuture(TFuture&&) noexcept = default;
	TFuture& operator=(TFuture&&) noexcept = default;
	TFuture(const TFuture&) = delete;
	TFuture& operator=(const TFuture&) = delete;

	bool IsValid() const { return State != nullptr; }
	bool IsReady() const { return State && State->IsComplete(); }
	void Wait() const
	{
		check(IsValid());
		State->WaitFor(-1.0);
	}
	// True when the value arrived within Duration.
	bool WaitFor(const FTimespan& Duration) const
	{
		check(IsValid());
		return State->WaitFor(Duration.GetTotalSeconds() < 0.0 ? 0.0 : Duration.GetTotalSeconds());
	}

	// Waits for the value.
	decltype(auto) Get() const
	{
		check(IsValid());
		if constexpr (std::is_void_v<ResultType>)
		{
			State->GetResult();
		}
		else
		{
			return static_cast<const ResultType&>(State->GetResult());
		}
	}
	// Waits for the value and moves it out; the future is then invalid.
	ResultType Consume()
	{
		check(IsValid());
		const std::shared_ptr<UE::Core::Private::TFutureState<ResultType>> Taken = MoveTemp(State);
		if constexpr (std::is_void_v<ResultType>)
		{
			Taken->GetResult();
		}
		else
		{
			return MoveTemp(Taken->GetResult());
		}
	}
	void Reset() { State.reset(); }

	/**
	 * Calls Continuation(TFuture) once the value is there, on the thread that provided it (at once when it is already
	 * there), and returns the future of what Continuation returns. This future becomes invalid.
	 */
	template <typename FunctionType>
	auto Then(FunctionType&& Continuation)
	{
		using NextType = std::invoke_result_t<std::decay_t<FunctionType>&, TFuture<ResultType>>;
		check(IsValid());
		TPromise<NextType> Promise;
		TFuture<NextType> Next = Promise.GetFuture();
		const std::shared_ptr<UE::Core::Private::TFutureState<ResultType>> Shared = MoveTemp(State);
		Shared->SetContinuation(
			[Promise = MoveTemp(Promise), Function = std::decay_t<FunctionType>(Forward<FunctionType>(Continuation)),
				Weak = std::weak_ptr<UE::Core::Private::TFutureState<ResultType>>(Shared)]() mutable
		{
			auto Call = [&Function, &Weak]() { return Function(TFuture<ResultType>(Weak.lock())); };
			UE::Core::Private::SetPromiseFrom(Promise, Call);
		});
		return Next;
	}

	// As Then, but Continuation takes the value itself.
	template <typename FunctionType>
	auto Next(FunctionType&& Continuation)
	{
		return Then([Function = std::decay_t<FunctionType>(Forward<FunctionType>(Continuation))](
						TFuture<ResultType> Self) mutable
		{
			if constexpr (std::is_void_v<ResultType>)
			{
				Self.Consume();
				return Function();
			}
			else
			{
				return Function(Self.Consume());
			}
		});
	}

private:
	template <typename>
	friend class TPromise;
	template <typename>
	friend class TFuture;

	explicit TFuture(std::shared_ptr<UE::Core::Private::TFutureState<ResultType>> InState) : State(MoveTemp(InState)) {}

	std::shared_ptr<UE::Core::Private::TFutureState<ResultType>> State;
};

/** Provides one value to the future it hands out. Move-only. */
template <typename ResultType>
class TPromise
{
public:
	TPromise() : State(std::make_shared<UE::Core::Private::TFutureState<ResultType>>()) {}
	TPromise(TPromise&&) noexcept = default;
	TPromise& operator=(TPromise&&) noexcept = default;
	TPromise(const TPromise&) = delete;
	TPromise& operator=(const TPromise&) = delete;

	// Only one future per promise.
	TFuture<ResultType> GetFuture()
	{
		check(State && !bFutureRetrieved);
		bFutureRetrieved = true;
		return TFuture<ResultType>(State);
	}

	template <typename... ArgTypes>
	void SetValue(ArgTypes&&... Args)
	{
		check(State);
		State->EmplaceResult(Forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	void EmplaceValue(ArgTypes&&... Args)
	{
		SetValue(Forward<ArgTypes>(Args)...);
	}

private:
	std::shared_ptr<UE::Core::Private::TFutureState<ResultType>> State;
	bool bFutureRetrieved = false;
};
