/*
 * Registers the plugin's console variables with their defaults when the module's static objects
 * are constructed. The first four concern the node itself, the SharedCollision ones its shared
 * colliders. Code that includes the header reads the current value through the externs, so a
 * change made in the console counts from the next read.
 */
#include "BounzelPhysicsConsoleVariables.h"

// The string is the name used in the console and in config files; changing it cuts off saved
// settings, while renaming the C++ symbol does not.
TAutoConsoleVariable<bool> CVarBounzelPhysicsDebug(TEXT("a.AnimNode.BounzelPhysics.Debug"), false,
	TEXT("BounzelPhysics の可視化デバッグを有効にする / Turn on visualization debugging for BounzelPhysics"));

// The default of 1.0 is above 0, so by the rule in the help text the override is in force until it
// is set to 0 or less.
TAutoConsoleVariable<float> CVarBounzelPhysicsDebugDrawThickness(TEXT("a.AnimNode.BounzelPhysics.DebugDrawThickness"),
	1.0f,
	TEXT(
		"BounzelPhysics のデバッグ描画の線の太さを上書きする（0 以下は呼び出しごとの太さを使う） / Override debug draw thickness used by BounzelPhysics (<=0 uses per-call thickness)."));

TAutoConsoleVariable<bool> CVarBounzelPhysicsEnable(TEXT("a.AnimNode.BounzelPhysics.Enable"), true,
	TEXT("BounzelPhysics の有効/無効 / Enable/Disable BounzelPhysics"));

TAutoConsoleVariable<bool> CVarBounzelPhysicsUseBoneContainerRefSkeletonWhenInit(
	TEXT("a.AnimNode.BounzelPhysics.UseBoneContainerRefSkeletonWhenInit"), true,
	TEXT(
		"InitModifyBones の RefSkeleton の扱いを以前の実装に戻すフラグ / flag to revert the behavior of RefSkeleton in InitModifyBones to its previous implementation."));

// Counted in seconds, unlike CleanupMaxAge, which counts frames: its default of 60 lasts one
// second at 60 fps but two at 30 fps.
TAutoConsoleVariable<float>
	CVarBounzelPhysicsSharedCollisionCleanupInterval(TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupInterval"),
		1.0f, TEXT("クリーンアップの間隔（秒） / Cleanup interval in seconds."));

TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionCleanupMaxAge(
	TEXT("a.AnimNode.BounzelPhysics.SharedCollision.CleanupMaxAge"), 60,
	TEXT(
		"Tick のクリーンアップで期限切れのスロットを削除するまでの猶予フレーム数 / Grace period in frames before expired slots are removed during Tick cleanup."));

TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionInitRetryThreshold(
	TEXT("a.AnimNode.BounzelPhysics.SharedCollision.InitRetryThreshold"), 60,
	TEXT("警告を出すまでの初期化の再試行回数 / Number of init retries before logging a warning."));

// With both defaults, a lookup that keeps failing is retried 60 times before the warning and then
// once in 60 frames.
TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionInitRetryThrottleInterval(
	TEXT("a.AnimNode.BounzelPhysics.SharedCollision.InitRetryThrottleInterval"), 60,
	TEXT(
		"警告後の再試行の間隔（フレーム）。タグの設定ミスによる毎フレームの再初期化を抑える / Retry interval (frames) after the warning threshold; throttles per-frame re-init for misconfigured tags."));

// The default of 10 lies below CleanupMaxAge's 60, so data stops counting as fresh before the
// grace period for its slot has run out.
TAutoConsoleVariable<int32> CVarBounzelPhysicsSharedCollisionReadMaxAge(
	TEXT("a.AnimNode.BounzelPhysics.SharedCollision.ReadMaxAge"), 10,
	TEXT(
		"ReadMerged が新しいとみなす最大フレーム数。URO や LOD による評価の省略を見込む / Max frame age for ReadMerged freshness check. Accounts for URO/LOD skips."));
