#pragma once

// The social screens' components, by the names scenes and templates use.
void RegisterSocialComponents();
