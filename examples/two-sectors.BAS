' Two sine moves on axis 0; the second one is linked to axis 1.
' Text outside the section is your own and stays as it is when Pravix saves.
cycles = 0

'Start Pravix Section
tablestart=1000
'Start Pravix Sector1
'->ProfileClass=SinCurve
'->OutputType=Points
'->TableLength=21
'->MoveDistance=100
'->MoveType=CAM
'-->MoveAxis=0
'-->LinkDistance=500
'-->LinkSpeed=1000
' set the variables
points = 21
' store the table points
TABLE(tablestart,0,0.0818,0.6451,2.1241,4.8635,9.0845,14.8635,22.1241)
TABLE(tablestart + 8,30.6451,40.0818,50,59.9182,69.3549,77.8759,85.1365)
TABLE(tablestart + 15,90.9155,95.1365,97.8759,99.3549,99.9182,100)

' set the variables
tablestop = tablestart + points - 1
moveax = 0
linkspeed = 1000
linkdist = 500
' Set the speed on the axis to be moved
SPEED AXIS(moveax) = linkspeed

' perform the move
CAM(tablestart,tablestop,1,linkdist) AXIS(moveax)
'Stop Pravix Sector1
tablestart=tablestart+20
'Start Pravix Sector2
'->ProfileClass=SinCurve
'->OutputType=Points
'->TableLength=11
'->MoveDistance=50
'->MoveType=CAMBOX
'-->MoveAxis=0
'-->LinkAxis=1
'-->LinkDistance=250
'-->LinkOptions=1
'-->LinkRepeat=TRUE
' set the variables
points = 11
' store the table points
TABLE(tablestart,100,100.3226,102.4317,107.4317,115.3226,125,134.6774)
TABLE(tablestart + 7,142.5683,147.5683,149.6774,150)

' set the variables
tablestop = tablestart + points - 1
m_axis = 0
l_axis = 1
l_dist = 250
' options = reg_start + no pos_start + repeat
options = 1 + 0 + 4
start_pos = 0
' perform the move
CAMBOX(tablestart,tablestop,1,l_dist,l_axis,options,start_pos) AXIS(m_axis)
'Stop Pravix Sector2
tablestart=tablestart+10
'Stop Pravix Section

' Count the runs of the profile.
cycles = cycles + 1
