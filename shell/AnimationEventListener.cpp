// The relays add nothing to the toolkit's AnimationEventListener (framework/Toolkit).
#include "shell/AnimationEventListener.h"
