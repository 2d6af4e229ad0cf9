// A list of five container rows and two label rows under a two-column header, in a window
// 200 x 100 (the rows are 30 high, the header 20).
#pragma once

inline const wchar_t* kListLayout = LR"(<Window><List name="list" vscrollbar="true" itemselectedbkcolor="#FF00AA00"
      itemtextcolor="#FF000011" itemselectedtextcolor="#FF000022" itembkcolor="#FF000033">
    <ListHeader name="header" height="20">
      <ListHeaderItem name="h0" text="Name" width="120" sepwidth="2"/><ListHeaderItem name="h1" text="Size"/>
    </ListHeader>
    <ListContainerElement name="row0" height="30"><Label name="cell0" text="a"/></ListContainerElement>
    <ListContainerElement name="row1" height="30"><Label text="b"/></ListContainerElement>
    <ListContainerElement name="row2" height="30" enabled="false"><Label text="c"/></ListContainerElement>
    <ListContainerElement name="row3" height="30"><Label text="d"/></ListContainerElement>
    <ListContainerElement name="row4" height="30"><Label text="e"/></ListContainerElement>
    <ListLabelElement name="label5" height="30" text="five"/>
    <ListLabelElement name="label6" height="30" text="six"/>
  </List></Window>)";
