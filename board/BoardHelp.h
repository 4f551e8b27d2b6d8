#pragma once

class HelpBoard;
namespace engine {
class GameObject;
}

// The tutorial's view of the board on `object`, made the first time it is asked for; null when
// the object holds no board.
HelpBoard* BoardHelpOf(engine::GameObject& object);
