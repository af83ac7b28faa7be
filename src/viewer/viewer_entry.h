// The whole life of vesk-viewer: the command line, the data search, the
// window and GL context, the App, then the batch shots or the frame loop.
#pragma once

namespace vesk::viewer {

// The process's exit code.
int runViewer(int argc, char** argv);

}  // namespace vesk::viewer
