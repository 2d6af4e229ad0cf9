// What the cutting tasks read and fill of the cutting dialog (DesignCutting). The dialog
// stores its parameters before it queues a task and shows the wait splash; the fields below
// are written by the task before it posts and read by the dialog after the message.
// Its failure-text slot (SetTaskText) is the dialog's operation message.
#pragma once

#include "files/records/CProjectData.h"
#include "service/CutingLog.h"
#include "service/tasks/TaskWindow.h"

#include <string>

class CGLDrawView;

// The parameters the OK handler stores for the plotter text.
struct CuttingParameters {
    double segment = -1.0;  // -1.0: no segmenting
    double endOffset = -1.0;
    double startOffset = -1.0;
    int dialectCode = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

class CuttingDialog : public TaskWindow {
public:
    virtual std::string& PlotText() = 0;
    virtual CutingLog& CuttingRecord() = 0;
    virtual const CProjectData& DrawingRecord() const = 0;
    virtual CuttingParameters GetCuttingParameters() const = 0;
    // The cutting preview view.
    virtual CGLDrawView& GetCuttingView() = 0;

    // Window-thread calls (the tasks hand them over):
    // the displayed text of "CuttingMachineCombo" and the selection of "CuttingMachineStopCombo";
    virtual std::wstring GetMachineText() = 0;
    virtual int GetStopPosition() = 0;
    // fills a new cut's record from the cutting view; always 1.
    virtual int FillCutingLog(const CProjectData& drawing, const std::wstring& machine, CutingLog& record) = 0;

    // Sends the plot text to the chosen machine; posts (200, 16) when sent, otherwise stores
    // its text and posts (300, 16).
    virtual bool SendPlotToDevice() = 0;

protected:
    ~CuttingDialog() = default;
};
