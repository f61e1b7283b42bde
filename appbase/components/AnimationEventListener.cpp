// The relays add nothing to the toolkit's AnimationEventListener (framework/Toolkit).
#include "appbase/components/AnimationEventListener.h"
