#pragma once
// The consumer's own timer: nothing like the platform's.
struct ConsumerTimer { static constexpr int Mark = 4217; };
