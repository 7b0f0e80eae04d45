// scriptal-report: the graphological report of pictures, without a desktop.
#include "batch/batch_tool.h"

int main(int argc, char** argv) {
    return scriptal::runBatchTool(argc, argv);
}
