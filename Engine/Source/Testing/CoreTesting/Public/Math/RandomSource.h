#pragma once

#include "CoreTypes.h"

#include <functional>
#include <utility>

// Stand-in only (not an engine API): the generator behind FMath::FRand, which tests replace to draw known values.
namespace UE::Math
{
	/** Produces the values of FMath::FRand, each in [0, 1]. */
	using FRandSource = std::function<float()>;

	/**
	 * Makes FMath::FRand, and what is drawn from it (FRandRange, RandRange, RandBool, VRand, VRandCone), use Source;
	 * an empty Source restores the C library's generator. Returns the source it replaces. Calls into the source are
	 * serialised, so a source need not be thread-safe.
	 */
	CORE_API FRandSource SetRandSource(FRandSource Source);

	/** Installs a random source for the lifetime of the scope. */
	class FScopedRandSource
	{
	public:
		explicit FScopedRandSource(FRandSource Source) : Previous(SetRandSource(std::move(Source))) {}
		~FScopedRandSource() { SetRandSource(std::move(Previous)); }

		FScopedRandSource(const FScopedRandSource&) = delete;
		FScopedRandSource& operator=(const FScopedRandSource&) = delete;

	private:
		FRandSource Previous;
	};
}
