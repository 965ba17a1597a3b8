// The cross-section on the graph component, in the order the picture window draws it.
#include "Section.h"

#include "graph/Grfunc.h"
#include "render/Plot.h"

void PrepareSectionFrame(TGrFunction &graph, const SeepageResults &res) {
    graph.SetYmin(res.PlotYmin);
    graph.SetYmax(res.PlotYmax);
    graph.SetXmin(0);
    graph.SetXmax(res.PlotXmax);
    graph.SetSetcaShow(true);
    const QString blank(56, QLatin1Char(' '));
    graph.SetText1(blank);
    graph.SetText2(blank);
}

void DrawSection(TGrFunction &graph, const DamParams &dam, const SeepageResults &res) {
    DrawSection(graph.GetPlot(), dam, res);
    graph.update();
}
